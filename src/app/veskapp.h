#pragma once

#include "app/commandline.h"
#include "platform/clientsidewindowstates.h"
#include "platform/instancechannel.h"
#include "platform/playersettings.h"
#include "platform/profileclaim.h"
#include "platform/quitsignals.h"
#include "platform/sharedkeys.h"
#include "platform/shell.h"

#include <QApplication>
#include <QStringList>
#include <QUrl>

#include <memory>

class CVeskDlg;
class QWebEngineProfile;

namespace platform {
class ProfileLock;
}

// The application object: claims the profile, fills the texts, makes the browser profile and
// the main window, and destroys the window at the end of the event loop.
class CVeskApp : public QApplication {
    Q_OBJECT

public:
    CVeskApp(int& argc, char** argv);
    ~CVeskApp() override;

    // Makes this process the client of the account's profile, for as long as lock lives, or
    // brings the profile's running client forward. Call it before anything else: a start that
    // hands over ends without a window.
    platform::ProfileClaim ClaimProfile(platform::ProfileLock& lock, const StartOptions& options);
    // The claimed account's folder of the browser profile and the client's data.
    QString DataFolder() const { return m_account.DataFolder(); }
    // True when the main window exists and the event loop is to run.
    bool InitInstance();
    int ExitInstance(int exitCode);

private:
    // A later start on this profile: the player wants this client in front.
    void BringMainWindowForward();
    // A signal to end: as a player's exit, without the restart that leaving a game brings.
    void EndOnSignal();

    // The account this client is for; the shell starts it again.
    platform::Account m_account;
    // Where the lobby goes, from the command line or the settings; the shell's starts keep it.
    QUrl m_landingPage;
    QStringList m_landingPageArguments;
    std::unique_ptr<platform::SystemShell> m_pShell;
    platform::InstanceChannel m_channel;
    platform::QuitSignals m_quitSignals;
    platform::SharedKeys m_keys;
    // The browser profile every page and clean-up of the client uses.
    QWebEngineProfile* m_pProfile = nullptr;
    // Made once the application has its name, which names the settings folder.
    std::unique_ptr<PlayerSettings> m_pSettings;
    std::unique_ptr<CVeskDlg> m_pMainDlg;
    // Keeps the main window maximised or minimised where the window manager does not.
    std::unique_ptr<platform::ClientSideWindowStates> m_pWindowStates;
};
