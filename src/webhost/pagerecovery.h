#pragma once

#include "webhost/failurepage.h"
#include "webhost/recoveryrules.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineLoadingInfo;

// Notices a page that failed and brings it back, in place of the engine's English error page
// or a grey panel. A web page that cannot reach its server, or whose load makes no progress
// for kStallBound, gives way to the client's own failure page and is tried again when the
// countdown says so; a page whose renderer dies is reloaded, and when the renderer dies again
// soon the failure page says so. Its retry button, F5 and the countdown all load the page
// again through Retry.
class PageRecovery : public QObject {
public:
    explicit PageRecovery(QWebEnginePage* page);

    // Whether the page is on screen: automatic retries wait while it is not.
    void SetShown(bool shown);
    // Loads the address the failure page stands for again; false when no failure page shows.
    bool Retry();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& loading);
    void OnOwnPageLoading(const QWebEngineLoadingInfo& loading);
    void OnLoadProgress(int progress);
    void WatchForStall();
    void OnRendererTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void LoadStarted(const QUrl& address);
    void Answered();
    void LoadFailed(webhost::PageFailure failure, const QUrl& address, const QString& reason);
    void ShowFailurePage(webhost::PageFailure failure, const QUrl& address);
    void LoadInFreshRenderer(const QUrl& address, const QString& pageInBetween);
    void ScheduleRetry();
    std::chrono::milliseconds Now() const;

    QPointer<QWebEnginePage> m_page;
    QElapsedTimer m_clock;
    RetryCountdown m_countdown;
    RendererDeaths m_deaths;
    QBasicTimer m_stallTimer;
    QBasicTimer m_retryTimer;
    // The web page on its way, and how far its load has come.
    QUrl m_loading;
    int m_progress = 0;
    // The failure page on show: the address it stands for (empty while none shows) and why.
    QUrl m_failed;
    webhost::PageFailure m_failure = webhost::PageFailure::Unreachable;
    // The web page to load once the client's page in between is in.
    QUrl m_next;
};
