#include "app/veskapp.h"

#include "base/texttable.h"
#include "mainwnd/veskdlg.h"
#include "platform/folders.h"
#include "platform/playersettings.h"
#include "webhost/webprofile.h"

CVeskApp::CVeskApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("vesk"));
    connect(&m_channel, &platform::InstanceChannel::comeForwardRequested, this,
            &CVeskApp::BringMainWindowForward);
}

CVeskApp::~CVeskApp() = default;

platform::ProfileClaim CVeskApp::ClaimProfile(platform::ProfileLock& lock)
{
    const bool replacesEndingClient =
        arguments().contains(QString::fromLatin1(platform::kWaitForProfileArgument));
    // The folder that holds the browser profile's storage.
    return platform::ClaimProfile(lock, m_channel, platform::ClientDataFolder(),
                                  replacesEndingClient);
}

bool CVeskApp::InitInstance()
{
    FillTextTable();
    m_pProfile = webhost::MakeClientWebProfile(this);
    m_pSettings = std::make_unique<PlayerSettings>(platform::PlayerSettingsFile());
    m_pMainDlg = std::make_unique<CVeskDlg>(m_shell, *m_pSettings, m_pProfile,
                                            platform::ClientDataFolder());
    return m_pMainDlg->Create();
}

int CVeskApp::ExitInstance(int exitCode)
{
    m_channel.Close();
    if (m_pMainDlg) {
        m_pMainDlg->DestroyWindow();
        m_pMainDlg.reset();
    }
    return exitCode;
}

void CVeskApp::BringMainWindowForward()
{
    if (!m_pMainDlg)
        return;
    CVeskDlg& window = *m_pMainDlg;
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
