#include "app/veskapp.h"

#include "base/texttable.h"
#include "mainwnd/veskdlg.h"
#include "platform/playersettings.h"
#include "webhost/webprofile.h"

CVeskApp::CVeskApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("vesk"));
    connect(&m_channel, &platform::InstanceChannel::comeForwardRequested, this,
            &CVeskApp::BringMainWindowForward);
    connect(&m_quitSignals, &platform::QuitSignals::quitRequested, this, &CVeskApp::EndOnSignal);
}

CVeskApp::~CVeskApp() = default;

platform::ProfileClaim CVeskApp::ClaimProfile(platform::ProfileLock& lock,
                                              const StartOptions& options)
{
    m_account = options.account;
    m_landingPage = options.LandingPage();
    m_landingPageArguments = options.LandingPageArguments();
    // The folder that holds the browser profile's storage.
    return platform::ClaimProfile(lock, m_channel, m_account.DataFolder(),
                                  options.waitForProfile);
}

bool CVeskApp::InitInstance()
{
    FillTextTable();
    m_pProfile = webhost::MakeClientWebProfile(m_account, this);
    m_pSettings = std::make_unique<PlayerSettings>(m_account.SettingsFile());
    m_pShell = std::make_unique<platform::SystemShell>(m_account, m_landingPageArguments);
    m_pMainDlg = std::make_unique<CVeskDlg>(m_account, *m_pShell, *m_pSettings, m_pProfile,
                                            m_keys, m_landingPage);
    m_pWindowStates = std::make_unique<platform::ClientSideWindowStates>(m_pMainDlg.get());
    if (!m_pMainDlg->Create())
        return false;
    m_keys.ReportWindow(static_cast<quint32>(m_pMainDlg->winId()));
    m_keys.Start(*m_pSettings);
    return true;
}

int CVeskApp::ExitInstance(int exitCode)
{
    m_channel.Close();
    // Another running client takes the keys over while this one is still ending.
    m_keys.Stop();
    if (m_pMainDlg) {
        m_pMainDlg->DestroyWindow();
        m_pMainDlg.reset();
    }
    return exitCode;
}

void CVeskApp::EndOnSignal()
{
    if (m_pMainDlg)
        m_pMainDlg->ForgoRestart();
    // Not quit(): that asks the windows first, and a game's window asks the player.
    exit(0);
}

void CVeskApp::BringMainWindowForward()
{
    if (m_pMainDlg)
        m_pMainDlg->BringForward();
}
