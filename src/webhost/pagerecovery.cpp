#include "webhost/pagerecovery.h"

#include "webhost/navigationrules.h"
#include "webhost/webhostlog.h"

#include <QTimerEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

#include <utility>

namespace {

const char* HowItEnded(QWebEnginePage::RenderProcessTerminationStatus status)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return "ended";
    case QWebEnginePage::AbnormalTerminationStatus:
        return "ended with an error";
    case QWebEnginePage::CrashedTerminationStatus:
        return "crashed";
    case QWebEnginePage::KilledTerminationStatus:
        return "was killed";
    }
    return "ended";
}

// Dark, as the game and the landing page are, so that a reload does not flash white.
const QString kBlankPage = QStringLiteral("<html style=\"background: #000\"></html>");

} // namespace

PageRecovery::PageRecovery(QWebEnginePage* page) : m_page(page)
{
    m_clock.start();
    // The client's failure page takes the place of the engine's own.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(page, &QWebEnginePage::loadingChanged, this, &PageRecovery::OnLoadingChanged);
    connect(page, &QWebEnginePage::loadProgress, this, &PageRecovery::OnLoadProgress);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            &PageRecovery::OnRendererTerminated);
}

void PageRecovery::SetShown(bool shown)
{
    m_countdown.SetShown(shown, Now());
    ScheduleRetry();
}

bool PageRecovery::Retry()
{
    if (!m_page || m_failed.isEmpty())
        return false;
    qCInfo(lcWebHost, "Loading %s again", qPrintable(m_failed.toDisplayString()));
    // The failure page stays in sight until the page it stands for arrives.
    LoadInFreshRenderer(m_failed, webhost::FailurePageHtml(m_failure, m_failed));
    return true;
}

void PageRecovery::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_stallTimer.timerId()) {
        m_stallTimer.stop();
        LoadFailed(webhost::PageFailure::Silent, m_loading,
                   QStringLiteral("no progress for %1 s").arg(kStallBound.count()));
    } else if (event->timerId() == m_retryTimer.timerId()) {
        m_retryTimer.stop();
        // A coarse timer may fire a little early.
        if (m_countdown.Remaining(Now()) == std::chrono::milliseconds::zero())
            Retry();
        else
            ScheduleRetry();
    }
}

// Only web pages are the platform's; the rest are the client's own.
void PageRecovery::OnLoadingChanged(const QWebEngineLoadingInfo& loading)
{
    if (!webhost::IsWebAddress(loading.url())) {
        OnOwnPageLoading(loading);
        return;
    }
    switch (loading.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        LoadStarted(loading.url());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_stallTimer.stop();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        Answered();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // The server answered with an error status: its own page says what is wrong.
        if (loading.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            Answered();
        else
            LoadFailed(webhost::PageFailure::Unreachable, loading.url(), loading.errorString());
        break;
    }
}

// The retry button is taken at its start, before a blank page replaces the failure page.
void PageRecovery::OnOwnPageLoading(const QWebEngineLoadingInfo& loading)
{
    if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus &&
        loading.url() == webhost::FailurePageRetryAddress())
        Retry();
    else if (loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !m_next.isEmpty())
        m_page->setUrl(std::exchange(m_next, QUrl()));
}

void PageRecovery::LoadStarted(const QUrl& address)
{
    m_failed.clear();
    m_next.clear();
    m_countdown.Cancel();
    m_retryTimer.stop();
    m_loading = address;
    m_progress = 0;
    WatchForStall();
}

// The server answered and its page is on show, even one whose load began while the failure
// page was still loading, which the engine does not report as started.
void PageRecovery::Answered()
{
    m_stallTimer.stop();
    m_failed.clear();
    m_countdown.Succeeded();
}

void PageRecovery::OnLoadProgress(int progress)
{
    if (!m_stallTimer.isActive() || progress <= m_progress)
        return;
    m_progress = progress;
    WatchForStall();
}

void PageRecovery::WatchForStall()
{
    m_stallTimer.start(static_cast<int>(std::chrono::milliseconds(kStallBound).count()), this);
}

void PageRecovery::LoadFailed(webhost::PageFailure failure, const QUrl& address,
                              const QString& reason)
{
    if (!m_page)
        return;
    qCWarning(lcWebHost, "Cannot load %s: %s", qPrintable(address.toDisplayString()),
              qPrintable(reason));
    m_countdown.Failed(Now());
    ShowFailurePage(failure, address);
    ScheduleRetry();
}

void PageRecovery::ShowFailurePage(webhost::PageFailure failure, const QUrl& address)
{
    m_stallTimer.stop();
    m_next.clear();
    m_failed = address;
    m_failure = failure;
    m_page->setHtml(webhost::FailurePageHtml(failure, address));
}

void PageRecovery::OnRendererTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                        int exitCode)
{
    if (!m_page)
        return;
    // The countdown, F5 and the retry button still bring back what the failure page stands for.
    if (!m_failed.isEmpty()) {
        qCWarning(lcWebHost, "The renderer of the failure page for %s %s (exit code %d)",
                  qPrintable(m_failed.toDisplayString()), HowItEnded(status), exitCode);
        return;
    }
    // A renderer may die before the page in between has brought the web page back.
    const QUrl address = m_next.isEmpty() ? m_page->url() : m_next;
    const bool reload =
        m_deaths.Died(Now()) == RendererDeathAction::Reload || !webhost::IsWebAddress(address);
    qCWarning(lcWebHost, "The renderer of %s %s (exit code %d); %s",
              qPrintable(address.toDisplayString()), HowItEnded(status), exitCode,
              reload ? "reloading the page" : "again within a minute, showing the failure page");
    if (reload)
        LoadInFreshRenderer(address, kBlankPage);
    else
        ShowFailurePage(webhost::PageFailure::RendererDied, address);
}

// After a renderer died, the engine starts the next one of the page's process host without
// the profile's scripts, the Flash emulator's injection among them, and a link or a reload
// stays in it. A page of the client's own, loaded first, lets that host go, and the web page
// the client loads after it comes up in a fresh renderer.
void PageRecovery::LoadInFreshRenderer(const QUrl& address, const QString& pageInBetween)
{
    m_next = address;
    m_page->setHtml(pageInBetween);
}

void PageRecovery::ScheduleRetry()
{
    const std::optional<std::chrono::milliseconds> remaining = m_countdown.Remaining(Now());
    if (!remaining) {
        m_retryTimer.stop();
        return;
    }
    m_retryTimer.start(static_cast<int>(remaining->count()), Qt::PreciseTimer, this);
}

std::chrono::milliseconds PageRecovery::Now() const
{
    return std::chrono::milliseconds(m_clock.elapsed());
}
