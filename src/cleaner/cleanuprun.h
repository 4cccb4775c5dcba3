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

    // Starts the steps in their order; finished() follows the last one, at once when there
    // are none. False, and nothing started, while a run is still going.
    bool Start(cleaner::CleanupSteps steps);
    bool IsRunning() const { return m_bRunning; }

signals:
    void finished();

private:
    void RunNext();

    cleaner::CleanupSteps m_steps;
    std::size_t m_nNext = 0;
    bool m_bRunning = false;
    QFutureWatcher<void> m_worker;
};
