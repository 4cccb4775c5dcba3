#include "webhost/recoveryrules.h"

#include <algorithm>

void RetryCountdown::Failed(Time now)
{
    const auto step = std::min<std::size_t>(m_failuresInARow, kRetrySteps.size() - 1);
    ++m_failuresInARow;
    m_waiting = true;
    m_left = kRetrySteps[step];
    m_runningSince = now;
}

void RetryCountdown::Succeeded()
{
    m_failuresInARow = 0;
    m_waiting = false;
}

void RetryCountdown::Cancel()
{
    m_waiting = false;
}

void RetryCountdown::SetShown(bool shown, Time now)
{
    if (shown == m_shown)
        return;
    if (m_shown)
        m_left -= Elapsed(now);
    m_runningSince = now;
    m_shown = shown;
}

std::optional<RetryCountdown::Time> RetryCountdown::Remaining(Time now) const
{
    if (!m_waiting || !m_shown)
        return std::nullopt;
    return m_left - Elapsed(now);
}

RetryCountdown::Time RetryCountdown::Elapsed(Time now) const
{
    return std::clamp(now - m_runningSince, Time::zero(), m_left);
}

RendererDeathAction RendererDeaths::Died(std::chrono::milliseconds now)
{
    const bool soonAfterTheLast = m_lastDeath && now - *m_lastDeath < kRendererDeathWindow;
    m_lastDeath = now;
    return soonAfterTheLast ? RendererDeathAction::ShowFailure : RendererDeathAction::Reload;
}
