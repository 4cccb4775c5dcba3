#pragma once

#include "cleaner/cacheremoval.h"

#include <QFutureWatcher>
#include <QObject>

// Runs clean-up steps one after the other, each on the thread it asks for, while the event
// loop keeps running. One run at a time.
class CCleanupRun : public QObject {
    Q_OBJECT

public:
    explicit CCleanupRun(QObject* parent = nullptr);

    // Starts the steps in their order; finished(true) follows the last one, at once when there
    // are none, finished(false) a step that stopped the run. False, and nothing started, while
    // a run is still going.
    bool Start(cleaner::CleanupSteps steps);
    bool IsRunning() const { return m_bRunning; }

signals:
    void finished(bool completed);

private:
    void RunNext();
    void StepEnded(bool carryOn);
    void End(bool completed);

    cleaner::CleanupSteps m_steps;
    std::size_t m_nNext = 0;
    bool m_bRunning = false;
    QFutureWatcher<bool> m_worker;
};
