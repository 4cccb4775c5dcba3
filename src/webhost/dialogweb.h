#pragma once

#include "flash/backgroundplay.h"
#include "webhost/pagefullscreen.h"
#include "webhost/pagerecovery.h"
#include "webhost/pagescript.h"
#include "webhost/plugininputhook.h"
#include "webhost/webuicontroller.h"

#include <QBasicTimer>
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
    static constexpr int IDD = 131;
    static constexpr int kHookTimerId = 1;

    CDialogWeb();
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

    // The main window: every report goes there. Set before Create.
    QPointer<QWidget> m_pOwner;
    // The browser profile its pages live in. Set before Create.
    QWebEngineProfile* m_pProfile = nullptr;
    // Where the page's links for the desktop go. Set before Create; it must outlive this.
    platform::Shell* m_pShell = nullptr;
    // The platform's landing page, whose site the page's new windows stay in. Set before Create.
    QUrl m_landingPage;
    CWebUIController m_uiController;

signals:
    // An address that names a game server: the window's title for it.
    void serverTitleChanged(const QString& title);
    // A page completed its navigation: where recharging goes now.
    void rechargeAddressChanged(const QString& address);

public slots:
    void OnBeforeNavigate2(const QString& url);
    void OnNavigateComplete2(const QString& url);
    void OnDocumentComplete(const QString& url);
    void OnDownloadComplete();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool OnInitDialog();
    void AttachBrowser();
    void FitBrowserToClient();
    void HookPluginWindows();
    void PostToOwner(int command);

    std::unique_ptr<CWebBrowser2> m_browser;
    std::unique_ptr<BackgroundPlay> m_backgroundPlay;
    std::unique_ptr<PageRecovery> m_recovery;
    std::unique_ptr<PageFullScreen> m_fullScreen;
    PluginInputHook m_inputHook;
    QBasicTimer m_hookTimer;
    bool m_bStarting = true;
};
