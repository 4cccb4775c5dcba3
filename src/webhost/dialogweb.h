#pragma once

#include "flash/backgroundplay.h"
#include "webhost/pagefullscreen.h"
#include "webhost/pagerecovery.h"
#include "webhost/pagescript.h"
#include "webhost/plugininputhook.h"
#include "webhost/webuicontroller.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class CWebBrowser2;

namespace platform {
class Shell;
} // namespace platform
class QWebEngineProfile;

// The child window that hosts the browser: it reports the game page and its server to the
// main window, keeps the recharge address current, and calls the page's script.
class CDialogWeb : public QWidget {
    Q_OBJECT

public:
    // Its pages live in profile; the page's links for the desktop go to shell, which must
    // outlive it; new windows on landingPage's site stay in the client.
    CDialogWeb(QWebEngineProfile* profile, platform::Shell& shell, const QUrl& landingPage);
    ~CDialogWeb() override;

    // Creates the browser as a child of parent and starts it on a blank page.
    bool Create(QWidget* parent);
    void DestroyWindow();
    bool HasWindow() const { return m_browser != nullptr; }

    // Call before the window that holds this one hides: the page keeps running while it is
    // hidden, and comes back when this window shows again.
    void KeepPlayingWhileHidden();

    void NavigateTo(const QString& url);
    void SetAudioMuted(bool muted);
    // The page's zoom, kept across the pages that load after it.
    void SetZoomPercent(int percent);
    // Reloads the page; in place of the client's failure page, loads what it stands for.
    void Reload();
    // Calls the page's function of that name; done gets what it returned (a string becomes
    // the exit prompt), or a result that says it was not called when there is no such
    // function or the page does not answer in time.
    void CallPageScript(const QString& name,
                        std::function<void(const webhost::PageScriptResult&)> done);

    CWebBrowser2* Browser() const { return m_browser.get(); }
    // The page's own full screen; null before Create.
    PageFullScreen* FullScreen() const { return m_fullScreen.get(); }

    // Where recharging goes now: set by each completed navigation, empty before the first.
    const QString& RechargeAddress() const { return m_strRechargeUrl; }

    CWebUIController m_uiController;

signals:
    // The blank start page is in: the browser is ready for the landing page.
    void landingPageWanted();
    // A navigation of the game page began or was committed.
    void gamePageEntered();
    // An address that names a game server: the window's title for it.
    void serverTitleChanged(const QString& title);

public slots:
    void OnBeforeNavigate2(const QString& url);
    void OnNavigateComplete2(const QString& url);
    void OnDocumentComplete(const QString& url);
    void OnDownloadComplete();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool OnInitDialog();
    void AttachBrowser();
    void FitBrowserToClient();
    void HookPluginWindows();

    QWebEngineProfile* m_pProfile;
    platform::Shell& m_shell;
    const QUrl m_landingPage;
    QString m_strRechargeUrl;

    std::unique_ptr<CWebBrowser2> m_browser;
    std::unique_ptr<BackgroundPlay> m_backgroundPlay;
    std::unique_ptr<PageRecovery> m_recovery;
    std::unique_ptr<PageFullScreen> m_fullScreen;
    PluginInputHook m_inputHook;
    bool m_bStarting = true;
};
