#include "cleaner/cleanuprun.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

CCleanupRun::CCleanupRun(QObject* parent) : QObject(parent)
{
    connect(&m_worker, &QFutureWatcher<void>::finished, this, &CCleanupRun::RunNext);
}

bool CCleanupRun::Start(cleaner::CleanupSteps steps)
{
    if (m_bRunning)
        return false;
    m_steps = std::move(steps);
    m_nNext = 0;
    m_bRunning = true;
    RunNext();
    return true;
}

void CCleanupRun::RunNext()
{
    if (m_nNext == m_steps.size()) {
        m_steps.clear();
        m_bRunning = false;
        emit finished();
        return;
    }
    const cleaner::CleanupStep& step = m_steps[m_nNext++];
    if (step.runsOn == cleaner::CleanupStep::RunsOn::WorkerThread) {
        // The watcher's finished signal, back on this thread, carries on.
        m_worker.setFuture(QtConcurrent::run(step.work));
        return;
    }
    QPointer<CCleanupRun> self(this);
    step.start([self] {
        if (self)
            QMetaObject::invokeMethod(self, &CCleanupRun::RunNext, Qt::QueuedConnection);
    });
}
