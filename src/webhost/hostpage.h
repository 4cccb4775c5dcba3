#pragma once

#include "webhost/lobbywarmup.h"
#include "webhost/pagedialogs.h"
#include "webhost/pagelog.h"

#include <QUrl>
#include <QWebEnginePage>

namespace platform {
class Shell;
}
class QWebEngineNewWindowRequest;

// The hosted page: reports every navigation request, of the top-level page and of every
// frame, before it goes ahead; asks the page's dialogs in the client's own windows
// (PageDialogs); opens the windows a player's click asks for where the client's rule says,
// the desktop's browser through the shell among them, and none without a click; writes its
// console to the log, within a budget, apart from what the client's own script says there;
// prepares the Flash emulator while it shows no game (LobbyWarmup).
class HostPage : public QWebEnginePage {
    Q_OBJECT

public:
    // Windows a click opens on landingPage's site stay in the client.
    HostPage(QWebEngineProfile* profile, platform::Shell& shell, const QUrl& landingPage,
             QObject* parent);

    // While suppressed, every dialog the page asks for is answered at once and unseen, and a
    // dialog on screen closes: an alert returns, a confirm or prompt is cancelled, the
    // leave-page question lets the page go.
    void SuppressDialogs(bool suppress) { m_dialogs.Suppress(suppress); }
    bool AreDialogsSuppressed() const { return m_dialogs.IsSuppressed(); }
    void SetDialogCaption(const QString& caption) { m_dialogs.SetCaption(caption); }

signals:
    void navigationRequested(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    void OpenNewWindow(QWebEngineNewWindowRequest& request);

    platform::Shell& m_shell;
    const QUrl m_landingPage;
    PageDialogs m_dialogs{this};
    // Begins each console line of the client's own script (flash::FlashWarningScript); made
    // for this page, known to no page.
    const QString m_voice;
    webhost::PageLog m_clientScriptLog;
    webhost::PageLog m_consoleLog;
    webhost::LobbyWarmup m_warmup{*this, m_voice};
};
