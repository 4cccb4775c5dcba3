#include "cleaner/cleanuprun.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

CCleanupRun::CCleanupRun(QObject* parent) : QObject(parent)
{
    connect(&m_worker, &QFutureWatcher<bool>::finished, this,
            [this] { StepEnded(m_worker.result()); });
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

void CCleanupRun::StepEnded(bool carryOn)
{
    if (carryOn) {
        RunNext();
        return;
    }
    End(false);
}

void CCleanupRun::End(bool completed)
{
    m_steps.clear();
    m_bRunning = false;
    emit finished(completed);
}

void CCleanupRun::RunNext()
{
    if (m_nNext == m_steps.size()) {
        End(true);
        return;
    }
    const cleaner::CleanupStep& step = m_steps[m_nNext++];
    if (step.runsOn == cleaner::CleanupStep::RunsOn::WorkerThread) {
        // The watcher's finished signal, back on this thread, carries on.
        m_worker.setFuture(QtConcurrent::run(step.work));
        return;
    }
    QPointer<CCleanupRun> self(this);
    step.start([self](bool carryOn) {
        if (self)
            QMetaObject::invokeMethod(
                self.data(), [self, carryOn] { self->StepEnded(carryOn); }, Qt::QueuedConnection);
    });
}
