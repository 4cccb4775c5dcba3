#pragma once

#include <QtGlobal>

#include <utility>

namespace base {

// How many lines one source that the client does not control (a page) may put into the log:
// up to burst lines in each window of windowMs, counted from the first line after the last
// window; the rest are dropped and counted, for one line that says how many. A source that
// writes without end then costs the log a few lines a second.
class LogBudget {
public:
    LogBudget(int burst, qint64 windowMs) : m_burst(burst), m_windowMs(windowMs) {}

    // Whether a line that comes at nowMs (any steady clock) goes into the log; when it does
    // not, it is counted.
    bool Admit(qint64 nowMs);
    // The lines dropped since the last call.
    int TakeDropped() { return std::exchange(m_dropped, 0); }
    // When the window of the last line ends (ms, the same clock): after it, lines pass again.
    qint64 WindowEnd() const { return m_windowStart + m_windowMs; }

private:
    int m_burst;
    qint64 m_windowMs;
    qint64 m_windowStart = 0;
    int m_admitted = 0;
    int m_dropped = 0;
};

} // namespace base
