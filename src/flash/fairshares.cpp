#include "flash/fairshares.h"

namespace flash {

bool FairShares::Take(const QString& origin, qint64 amount)
{
    const qint64 mine = m_held.value(origin) + amount;
    if (mine > m_limits.perOrigin || m_inAll + amount > m_limits.inAll)
        return false;
    if (origin != m_top) {
        const qint64 others = m_inAll - m_held.value(m_top) + amount;
        const qint64 keptForTop = m_top.isEmpty() ? 0 : m_limits.perOrigin;
        if (others > m_limits.inAll - keptForTop)
            return false;
    }
    m_held[origin] = mine;
    m_inAll += amount;
    return true;
}

void FairShares::Give(const QString& origin, qint64 amount)
{
    const auto held = m_held.find(origin);
    if (held == m_held.end())
        return;
    const qint64 given = std::min(amount, *held);
    *held -= given;
    m_inAll -= given;
    if (*held == 0)
        m_held.erase(held);
}

bool ShareHold::Grow(qint64 amount)
{
    if (!m_shares->Take(m_origin, amount))
        return false;
    m_held += amount;
    return true;
}

void ShareHold::Release()
{
    m_shares->Give(m_origin, std::exchange(m_held, 0));
}

} // namespace flash
