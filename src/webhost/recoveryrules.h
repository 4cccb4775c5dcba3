#pragma once

#include <array>
#include <chrono>
#include <optional>

// When the browser host gives up on a page and when it tries again. Times are counted on a
// steady clock the caller reads; these rules never read one themselves.

// A load that makes no progress for this long is treated as failed: a server that accepts
// and never answers would otherwise leave an empty panel for minutes.
inline constexpr std::chrono::seconds kStallBound(30);

// The waits before each automatic retry of a failed page, one per failure in a row; the
// last repeats.
inline constexpr std::array<std::chrono::seconds, 5> kRetrySteps = {
    std::chrono::seconds(5), std::chrono::seconds(10), std::chrono::seconds(20),
    std::chrono::seconds(40), std::chrono::seconds(60)};

// A renderer that dies again this soon after the last death is not reloaded again.
inline constexpr std::chrono::seconds kRendererDeathWindow(60);

// The wait before a failed page is tried again. It grows with each failure in a row and runs
// only while the window is shown: a hidden client does not keep knocking on a platform that
// is down, and takes up its wait where it left off when it shows again.
class RetryCountdown {
public:
    using Time = std::chrono::milliseconds;

    // A load failed at now: the next wait starts, one step longer than the last.
    void Failed(Time now);
    // A page loaded: the next failure waits the first step again.
    void Succeeded();
    // A load began: no retry waits any more, and the failures in a row still count.
    void Cancel();
    void SetShown(bool shown, Time now);

    // How long until the retry is due; zero once it is. Nothing while no retry waits or
    // while the window is hidden.
    std::optional<Time> Remaining(Time now) const;

private:
    Time Elapsed(Time now) const;

    int m_failuresInARow = 0;
    bool m_waiting = false;
    bool m_shown = false;
    // What was left of the wait when it last started running, and when that was.
    Time m_left{};
    Time m_runningSince{};
};

enum class RendererDeathAction {
    Reload,
    ShowFailure,
};

// A renderer that died is reloaded once; when it dies again within kRendererDeathWindow of
// the death before, the page itself kills it, and reloading it again would only loop.
class RendererDeaths {
public:
    RendererDeathAction Died(std::chrono::milliseconds now);

private:
    std::optional<std::chrono::milliseconds> m_lastDeath;
};
