/*
 * Builds the main window, wires it to its dialogs, browser page and tray icon, and takes it down
 * again. The constructor only stores and connects; Create then makes the native window and
 * OnInitDialog sets up the buttons, page, lobby placement, first frame and tray, in that order.
 * DestroyWindow closes the parts before the window itself and, after a game, may have the shell
 * start a new instance.
 */
#include "mainwnd/veskdlg.h"

#include "base/clientmessages.h"
#include "base/texttable.h"
#include "mainwnd/startuprules.h"
#include "platform/desktopentry.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "saves/savebackups.h"
#include "skin/menuex.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Launchers need the icon as a file of its own.
QString WriteLauncherIcon(const QIcon& icon)
{
    const QString folder = platform::ClientDataFolder();
    // An empty result stands for each failure here: no data folder, a folder that cannot be made,
    // or an image that cannot be saved.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString path = folder + QStringLiteral("/vesk.png");
    return icon.pixmap(QSize(64, 64)).save(path, "PNG") ? path : QString();
}

} // namespace

CVeskDlg::CVeskDlg(const platform::Account& account, platform::Shell& shell,
                   PlayerSettings& settings, QWebEngineProfile* profile, const QUrl& landingPage,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_hIcon(skin::LoadAppIcon()),
      m_account(account), m_dlgAccount(this), m_pProfile(profile), m_landingPage(landingPage),
      m_shell(shell), m_settings(settings)
{
    // The cleaner and the saves dialog get the same saves place, taken from the landing page, and
    // the same backup folder, taken from the account. Keep the two sets of assignments alike, or
    // the dialogs would work on different files.
    m_dlgCleaner.m_savesPlace = saves::ClientFlashSavesPlace(landingPage);
    m_dlgSaves.m_savesPlace = saves::ClientFlashSavesPlace(landingPage);
    m_dlgCleaner.m_pProfile = profile;
    m_dlgCleaner.m_strSaveBackupsFolder = saves::SaveBackupsFolder(account.DataFolder());
    m_dlgSaves.m_pProfile = profile;
    m_dlgSaves.m_strSaveBackupsFolder = saves::SaveBackupsFolder(account.DataFolder());
    // The running game would write its old saves over those put back; a reload reads them.
    connect(&m_dlgSaves, &CDialogSaves::savesReplaced, this, &CVeskDlg::RefreshPage);
    // The tray icon is one of the window's parts and goes with it.
    m_tray.setParent(this);
    // The frame covers every pixel itself; no background may flash before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_zoomInput, &ZoomInput::zoomRequested, this, &CVeskDlg::Perform);
    // Choosing an account leaves this window's own account as it is; the shell is asked to start
    // the chosen one.
    connect(&m_dlgAccount, &CDialogAccount::accountChosen, this,
            [this](const platform::Account& chosen) { m_shell.StartAccount(chosen); });
    // Each change of the game window restarts this timer, so a long drag ends in one call of
    // RememberGameWindow rather than one per step.
    m_windowSettleTimer.setSingleShot(true);
    m_windowSettleTimer.callOnTimeout(this, &CVeskDlg::RememberGameWindow);
}

CVeskDlg::~CVeskDlg() = default;

bool CVeskDlg::Create()
{
    // Asking for the window id makes Qt create the native window now, before it is shown, so that
    // the setup below has one to work with.
    winId();
    return OnInitDialog();
}

bool CVeskDlg::OnInitDialog()
{
    setWindowIcon(m_hIcon);
    // The buttons need their images before RenderFrame draws the first frame further down.
    ConfigureButtons();
    m_font = QFont(QStringLiteral("Tahoma"), 10);
    setFont(m_font);
    // Without tracking, Qt reports moves only while a button is held, and the hover images,
    // tooltips and border cursors would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(WithAccount(TextAppTitle));
    m_dlgConfirm.m_pNotifyWnd = this;

    // The browser host asks for the landing page itself once its blank start page is in
    // (CMD_OPEN_LANDING); asking here as well would load the landing page twice.
    m_dlgWeb.m_pOwner = this;
    // The profile, shell and landing page are handed over before Create, so the host has them from
    // its start.
    m_dlgWeb.m_pProfile = m_pProfile;
    m_dlgWeb.m_pShell = &m_shell;
    m_dlgWeb.m_landingPage = m_landingPage;
    // DrawFrame reads TextAppTitle at each paint, so storing the new title and asking for a
    // repaint is enough to change the caption.
    connect(&m_dlgWeb, &CDialogWeb::serverTitleChanged, this, [this](const QString& title) {
        TextAppTitle = title;
        update();
    });
    connect(&m_dlgWeb, &CDialogWeb::rechargeAddressChanged, this,
            [](const QString& address) { TextRechargeUrl = address; });
    m_dlgWeb.Create(this);
    SetUpFullScreen();
    // The click carries no hint of which message it was for; OpenScreenshotFolder decides by
    // whether a folder is remembered.
    connect(&m_tray, &CSystemTray::messageClicked, this, &CVeskDlg::OpenScreenshotFolder);

    m_layered.MakeLayered(this, kKeyColour, 100);
    // The lobby size must be set before RenderFrame, which makes its image as large as the window
    // is at that moment.
    PlaceLobbyWindow();
    // Shape the window before it is first seen, so the key colour never shows.
    m_layered.OnFramePainted(this, RenderFrame());
    show();

    CreateTrayIcon();
    // show() has already run ApplySound through showEvent, but before the tray icon was added.
    // This call sets the tooltip on the new icon, with the suffix if the player has muted the
    // sound.
    ApplySound();
    WriteDesktopShortcut();
    return true;
}

void CVeskDlg::ConfigureButtons()
{
    // One row per strip: image ids for four states, then the width of each part. In every row the
    // disabled image is the normal one. The ids follow no common order, so they are listed rather
    // than counted up from the first.
    struct StripSetup {
        CMultiButtonBitmap* strip;
        int normal, hover, pressed, disabled;
        QList<int> widths;
    };
    for (const StripSetup& setup :
         {StripSetup{&m_btnMenu, IDB_MENU_BUTTON, 230, 225, IDB_MENU_BUTTON, {44}},
          StripSetup{&m_btnSysGroup, 176, 177, 178, 176, {28, 29, 33}},
          StripSetup{&m_btnLinkGroup, 190, 189, 191, 190, {28, 29, 30, 30}}}) {
        // The same key colour is passed to MakeLayered for the lobby window.
        setup.strip->SetTransparentColor(kKeyColour);
        setup.strip->SetNormalImage(setup.normal);
        setup.strip->SetHoverImage(setup.hover);
        setup.strip->SetPressedImage(setup.pressed);
        setup.strip->SetDisabledImage(setup.disabled);
        setup.strip->SetOwner(this);
        setup.strip->SetPartWidths(setup.widths);
        // Strips and single buttons report through different messages, so a handler can tell a
        // part of a strip from a whole button.
        setup.strip->SetNotifyMessage(WM_MULTIBUTTON_NOTIFY);
    }
    m_btnMenu.SetText(TextSettings);

    struct ButtonSetup {
        CTBButtonBitmap6* button;
        int normal, hover, pressed, disabled;
    };
    for (const ButtonSetup& setup : {ButtonSetup{&m_btnOfficial, 201, 202, 203, 201},
                                     ButtonSetup{&m_btnForum, 207, 208, 209, 207},
                                     ButtonSetup{&m_btnRecharge, 204, 205, 206, 204},
                                     ButtonSetup{&m_btnService, 210, 211, 212, 210},
                                     ButtonSetup{&m_btnClose, 219, 220, 221, 219},
                                     ButtonSetup{&m_btnMinimize, 223, 224, 222, 223}}) {
        setup.button->SetOwner(this);
        setup.button->SetNotifyMessage(WM_CAPTIONBUTTON_NOTIFY);
        setup.button->SetNormalImage(setup.normal);
        setup.button->SetHoverImage(setup.hover);
        setup.button->SetPressedImage(setup.pressed);
        setup.button->SetDisabledImage(setup.disabled);
    }
}

void CVeskDlg::CreateTrayIcon()
{
    // Removing the icon first means that a second call replaces it instead of adding another.
    m_tray.DestroyWindow();
    m_tray.AddToTray(nullptr, WM_CLIENT_COMMAND, WithAccount(TextGameName), m_hIcon,
                     IDR_POPUP_MENU);
    m_tray.m_pTargetWnd = this;
    m_tray.SetDefaultItem(1, true);
}

// Runs at each start, so the launcher is written again with the current program path and account.
// Nothing is written when no desktop folder is known or the program itself lies on the desktop.
void CVeskDlg::WriteDesktopShortcut()
{
    const QString desktopFolder = platform::DesktopFolder();
    if (desktopFolder.isEmpty())
        return;
    const QString executable = QCoreApplication::applicationFilePath();
    if (mainwnd::ExecutableIsOnDesktop(executable, desktopFolder))
        return;
    // One launcher per account, each starting its own.
    const QString name = WithAccount(TextAppTitle);
    // The account's launch arguments go into the launcher, and its name serves both as file name
    // and as label.
    platform::CreateDesktopShortcut({executable, m_account.LaunchArguments()},
                                    mainwnd::DesktopShortcutPath(desktopFolder, name), name,
                                    WriteLauncherIcon(m_hIcon));
}

void CVeskDlg::DestroyWindow()
{
    m_dlgCleaner.DestroyWindow();
    m_dlgSaves.DestroyWindow();
    m_dlgConfirm.DestroyWindow();
    m_dlgAccount.hide();
    m_dlgWeb.DestroyWindow();
    m_tray.DestroyWindow();
    // A border may still be held; no resize tick should reach a window that is being taken down.
    m_sizingTimer.stop();
    // Leaving a game ends this process; the player comes back to a fresh lobby.
    if (m_bInGame && m_bRestartAfterGame)
        m_shell.StartNewInstance();
    // Hiding a visible window still runs hideEvent and with it ApplySound, so the page and the
    // tray must accept calls after their own DestroyWindow.
    hide();
    // Frees the native window only; the object itself lives on until its destructor.
    destroy();
}
