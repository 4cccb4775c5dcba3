#include "mainwnd/veskdlg.h"

#include "base/addresssettings.h"
#include "mainwnd/framepainting.h"
#include "mainwnd/startuprules.h"
#include "platform/desktopentry.h"
#include "platform/devicepixels.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "saves/savebackups.h"
#include "skin/memdc.h"
#include "skin/menuex.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace {

// Launchers need the icon as a file of its own.
QString WriteLauncherIcon(const QIcon& icon)
{
    const QString folder = platform::ClientDataFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString path = folder + QStringLiteral("/vesk.png");
    return icon.pixmap(QSize(64, 64)).save(path, "PNG") ? path : QString();
}

} // namespace

CVeskDlg::CVeskDlg(const platform::Account& account, platform::Shell& shell,
                   PlayerSettings& settings, QWebEngineProfile* profile, platform::SharedKeys& keys,
                   const QUrl& landingPage, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_account(account), m_shell(shell),
      m_settings(settings), m_hIcon(skin::LoadAppIcon()), m_strServerTitle(TextAppTitle),
      m_dlgAccount(this), m_dlgHotkeys(this), m_dlgWeb(profile, shell, landingPage), m_keysLink(*this, keys),
      m_landingPage(landingPage)
{
    m_dlgCleaner.m_pProfile = profile;
    m_dlgCleaner.m_savesPlace = saves::ClientFlashSavesPlace(landingPage);
    m_dlgCleaner.m_strSaveBackupsFolder = saves::SaveBackupsFolder(account.DataFolder());
    m_dlgSaves.m_pProfile = profile;
    m_dlgSaves.m_savesPlace = saves::ClientFlashSavesPlace(landingPage);
    m_dlgSaves.m_strSaveBackupsFolder = saves::SaveBackupsFolder(account.DataFolder());
    // The frame covers every pixel itself; no background may flash before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    WireParts();
}

CVeskDlg::~CVeskDlg() = default;

void CVeskDlg::WireParts()
{
    // Queued where a report comes from inside another object's work: it is acted on once
    // that work is done, in the order the reports came.
    connect(
        &m_dlgWeb, &CDialogWeb::landingPageWanted, this,
        [this] { m_dlgWeb.NavigateTo(m_landingPage.toString()); }, Qt::QueuedConnection);
    connect(&m_dlgWeb, &CDialogWeb::gamePageEntered, this, &CVeskDlg::EnterGameMode,
            Qt::QueuedConnection);
    connect(&m_dlgWeb, &CDialogWeb::serverTitleChanged, this, &CVeskDlg::FollowServerTitle);
    connect(&m_dlgConfirm, &CDialogSelect::confirmed, this, &CVeskDlg::OnConfirmResult,
            Qt::QueuedConnection);
    connect(
        &m_exitFlow, &ExitFlow::exitConfirmed, this,
        [this] { OnConfirmResult(CDialogSelect::SELECT_EXIT_IN_GAME); }, Qt::QueuedConnection);
    // The running game would write its old saves over those put back; a reload reads them.
    connect(&m_dlgSaves, &CDialogSaves::savesReplaced, this, &CVeskDlg::RefreshPage);
    connect(&m_dlgAccount, &CDialogAccount::accountChosen, this,
            [this](const platform::Account& chosen) { m_shell.StartAccount(chosen); });
    connect(&m_dlgHotkeys, &CDialogHotkeys::keysChosen, &m_keysLink,
            &SharedKeysLink::ChangeKeys);
    connect(&m_tray, &CSystemTray::doubleClicked, this,
            [this] { Perform(mainwnd::ClientAction::ToggleVisible); });
    connect(&m_tray, &CSystemTray::menuAboutToShow, this, &CVeskDlg::PrepareMenu);
    connect(&m_tray, &CSystemTray::commandChosen, this, &CVeskDlg::OnClientCommand,
            Qt::QueuedConnection);
    connect(&m_buttons, &FrameButtons::redrawRequested, this, &CVeskDlg::RepaintFrame);
    connect(&m_buttons, &FrameButtons::settingsMenuRequested, this, &CVeskDlg::ShowSettingsMenu);
    connect(&m_buttons, &FrameButtons::actionRequested, this, &CVeskDlg::Perform);
    connect(&m_buttons, &FrameButtons::addressRequested, this,
            [this](const QString& address) { m_shell.OpenUrl(address); });
    connect(&m_fullScreen, &FullScreen::changed, this,
            [this] { m_layout.RelayOutFrame(m_bInGame); });
    connect(&m_layout, &FrameLayout::laidOut, this, &CVeskDlg::RepaintFrame);
    connect(&m_drag, &FrameDrag::stepped, this, &CVeskDlg::LayoutFrame);
    connect(&m_keysLink, &SharedKeysLink::actionRequested, this, &CVeskDlg::Perform);
}

bool CVeskDlg::Create()
{
    winId();
    return OnInitDialog();
}

bool CVeskDlg::OnInitDialog()
{
    setWindowIcon(m_hIcon);
    m_font = QFont(QStringLiteral("Tahoma"), 10);
    setFont(m_font);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(WithAccount(TextAppTitle));

    // The browser host asks for the landing page itself once its blank start page is in;
    // asking here as well would load the landing page twice.
    m_dlgWeb.Create(this);
    m_fullScreen.FollowPage();

    m_layered.MakeLayered(this, kKeyColour, 100);
    PlaceLobbyWindow();
    // Shape the window before it is first seen, so the key colour never shows.
    m_layered.OnFramePainted(this, RenderFrame());
    show();

    CreateTrayIcon();
    m_sound.Apply(isVisible());
    WriteDesktopShortcut();
    return true;
}

void CVeskDlg::CreateTrayIcon()
{
    m_tray.AddToTray(WithAccount(TextGameName), m_hIcon, IDR_POPUP_MENU);
    m_tray.SetDefaultItem(1, true);
}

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
    m_dlgHotkeys.hide();
    m_dlgWeb.DestroyWindow();
    m_tray.RemoveFromTray();
    m_drag.Release();
    // Leaving a game ends this process; the player comes back to a fresh lobby.
    if (m_bInGame && m_bRestartAfterGame)
        m_shell.StartNewInstance();
    hide();
    destroy();
}

QString CVeskDlg::WithAccount(const QString& text) const
{
    // The default account shows what the client showed before there were accounts.
    return m_account.IsDefault() ? text : TextWithAccount.arg(text, m_account.Name());
}

void CVeskDlg::EnterGameMode()
{
    if (m_bInGame)
        return;
    m_bInGame = true;
    m_drag.SetResizable(true);
    m_layered.RemoveLayering(this);
    // The game window is resized freely, unlike the lobby.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_windowMemory.EnterGame();
    m_zoom.EnterGame();
    m_keysLink.ReportInGame();
    m_fullScreen.Allow();
}

void CVeskDlg::FollowServerTitle(const QString& title)
{
    m_strServerTitle = title;
    update();
}

void CVeskDlg::PlaceLobbyWindow()
{
    const QPoint origin =
        mainwnd::LobbyWindowOrigin(QGuiApplication::primaryScreen()->geometry().size());
    // A fixed size tells the window manager that the lobby is never resized: a tiling one
    // floats it at its size instead of stretching it over a tile.
    setFixedSize(mainwnd::kLobbyWidth, mainwnd::kLobbyHeight);
    setGeometry(QRect(origin, QSize(mainwnd::kLobbyWidth, mainwnd::kLobbyHeight)));
    raise();
}

QImage CVeskDlg::DrawFrame(QPainter& dc)
{
    CMemDC2 memDC(&dc, QRect(QPoint(0, 0), size()));
    QImage& surface = memDC.Surface();
    if (m_bInGame) {
        mainwnd::PaintGameFrame(
            surface, m_hIcon, WithAccount(m_strServerTitle),
            mainwnd::CaptionTitleFont(style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        m_buttons.Draw(surface, true);
    } else if (mainwnd::PaintLobbyFrame(surface)) {
        m_buttons.Draw(surface, false);
    }
    return memDC.Surface();
}

void CVeskDlg::RepaintFrame()
{
    repaint();
}

QImage CVeskDlg::RenderFrame()
{
    // Drawn as the screen will show it: on its device pixels.
    QImage frame(platform::ToDevice(size(), devicePixelRatio()), QImage::Format_RGB32);
    frame.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&frame);
    return DrawFrame(painter);
}

void CVeskDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layered.OnFramePainted(this, DrawFrame(painter));
}

void CVeskDlg::LayoutFrame()
{
    m_layout.LayoutFrame(m_bInGame);
}
