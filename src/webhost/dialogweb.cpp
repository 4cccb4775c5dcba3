#include "webhost/dialogweb.h"

#include "base/addresssettings.h"
#include "base/texttable.h"
#include "webhost/hostpage.h"
#include "webhost/navigationrules.h"
#include "webhost/webbrowser2.h"
#include "webhost/webhostlog.h"

#include <QWebEngineView>

CDialogWeb::CDialogWeb(QWebEngineProfile* profile, platform::Shell& shell,
                       const QUrl& landingPage)
    : m_pProfile(profile), m_shell(shell), m_landingPage(landingPage)
{
}

CDialogWeb::~CDialogWeb() = default;

bool CDialogWeb::Create(QWidget* parent)
{
    setParent(parent);
    hide();
    return OnInitDialog();
}

bool CDialogWeb::OnInitDialog()
{
    m_browser = std::make_unique<CWebBrowser2>(this, m_pProfile, m_shell, m_landingPage);
    m_backgroundPlay = std::make_unique<BackgroundPlay>(m_browser->View());
    m_recovery = std::make_unique<PageRecovery>(m_browser->Page());
    m_fullScreen = std::make_unique<PageFullScreen>(m_browser->Page());
    m_bStarting = true;
    setWindowTitle(TextAppTitle);
    connect(m_browser.get(), &CWebBrowser2::BeforeNavigate2, this, &CDialogWeb::OnBeforeNavigate2);
    connect(m_browser.get(), &CWebBrowser2::NavigateComplete2, this,
            &CDialogWeb::OnNavigateComplete2);
    connect(m_browser.get(), &CWebBrowser2::DocumentComplete, this,
            &CDialogWeb::OnDocumentComplete);
    connect(m_browser.get(), &CWebBrowser2::DownloadComplete, this,
            &CDialogWeb::OnDownloadComplete);

    AttachBrowser();
    m_browser->SetSilent(false);
    m_browser->Navigate(QStringLiteral("about:blank"));
    FitBrowserToClient();
    return true;
}

void CDialogWeb::AttachBrowser()
{
    m_uiController.SetBrowser(m_browser.get());
    m_inputHook.Follow(m_browser->View());
}

void CDialogWeb::DestroyWindow()
{
    if (!m_browser)
        return;
    m_recovery.reset();
    m_fullScreen.reset();
    m_browser->Stop();
    m_uiController.SetBrowser(nullptr);
    hide();
    m_backgroundPlay.reset();
    m_browser.reset();
}

void CDialogWeb::KeepPlayingWhileHidden()
{
    if (m_backgroundPlay)
        m_backgroundPlay->Park();
}

void CDialogWeb::NavigateTo(const QString& url)
{
    if (m_browser)
        m_browser->Navigate(url);
}

void CDialogWeb::SetAudioMuted(bool muted)
{
    if (m_browser)
        m_browser->SetAudioMuted(muted);
}

void CDialogWeb::SetZoomPercent(int percent)
{
    if (!m_browser)
        return;
    qCDebug(lcWebHost) << "page zoom" << percent << "%";
    m_browser->View()->setZoomFactor(percent / 100.0);
}

void CDialogWeb::Reload()
{
    if (m_browser && !m_recovery->Retry())
        m_browser->Refresh();
}

void CDialogWeb::CallPageScript(const QString& name,
                                std::function<void(const webhost::PageScriptResult&)> done)
{
    if (!m_browser) {
        done({});
        return;
    }
    m_browser->CallScriptFunction(name, std::move(done));
}

void CDialogWeb::FitBrowserToClient()
{
    // A parked view keeps the size it had; it is fitted again when it comes back.
    if (!m_browser || m_backgroundPlay->IsParked())
        return;
    m_browser->View()->setGeometry(rect());
    m_browser->View()->show();
}

void CDialogWeb::HookPluginWindows()
{
    if (m_browser)
        m_inputHook.HookPluginWindows(m_browser->View());
}

void CDialogWeb::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitBrowserToClient();
}

void CDialogWeb::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_backgroundPlay)
        m_backgroundPlay->Return();
    FitBrowserToClient();
    if (m_recovery)
        m_recovery->SetShown(true);
}

// Also when the window is minimised: the window system unmaps it.
void CDialogWeb::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_recovery)
        m_recovery->SetShown(false);
}

void CDialogWeb::OnDownloadComplete()
{
    HookPluginWindows();
}

void CDialogWeb::OnDocumentComplete(const QString&)
{
    if (m_bStarting) {
        m_bStarting = false;
        emit landingPageWanted();
        return;
    }
    HookPluginWindows();
    show();
}

void CDialogWeb::OnBeforeNavigate2(const QString& url)
{
    if (webhost::IsGamePageAddress(url))
        emit gamePageEntered();
}

void CDialogWeb::OnNavigateComplete2(const QString& url)
{
    if (webhost::IsGamePageAddress(url))
        emit gamePageEntered();
    if (const std::optional<QString> server = webhost::ServerFromAddress(url)) {
        const QString title = webhost::ServerTitle(*server);
        // The page's own dialogs carry the server's name as the window does.
        if (m_browser)
            m_browser->Page()->SetDialogCaption(title);
        emit serverTitleChanged(title);
    }
    m_strRechargeUrl = base::RechargePageUrl();
}
