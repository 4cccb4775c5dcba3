#pragma once

#include "base/texttable.h"
#include "cleaner/dialogsetting.h"
#include "mainwnd/clientcommands.h"
#include "mainwnd/dialogaccount.h"
#include "mainwnd/dialoghotkeys.h"
#include "mainwnd/dialogselect.h"
#include "mainwnd/exitflow.h"
#include "mainwnd/framebuttons.h"
#include "mainwnd/framedrag.h"
#include "mainwnd/framelayout.h"
#include "mainwnd/fullscreen.h"
#include "mainwnd/pagezoom.h"
#include "mainwnd/screenshots.h"
#include "mainwnd/sharedkeyslink.h"
#include "mainwnd/sound.h"
#include "mainwnd/windowmemory.h"
#include "platform/account.h"
#include "platform/layeredwindow.h"
#include "saves/dialogsaves.h"
#include "skin/systemtray.h"
#include "webhost/dialogweb.h"

#include <QIcon>
#include <QUrl>
#include <QWidget>

#include <optional>

class CMenuEx;
class PlayerSettings;
class QWebEngineProfile;

namespace platform {
class SharedKeys;
class Shell;
} // namespace platform

// The one top-level window: borderless, painted from the skin, in lobby or game mode. It is
// made of parts, each with a concern of its own (the buttons, the layout, moving and sizing,
// full screen, screenshots, the remembered window, sound, zoom, the shared keys), and wires
// them: what they ask for comes back here as an action of the table in clientcommands.h.
class CVeskDlg : public QWidget {
    Q_OBJECT

public:
    // The window of account, whose pages live in profile; profile, settings and keys must
    // outlive the window.
    CVeskDlg(const platform::Account& account, platform::Shell& shell, PlayerSettings& settings,
             QWebEngineProfile* profile, platform::SharedKeys& keys, const QUrl& landingPage,
             QWidget* parent = nullptr);
    ~CVeskDlg() override;

    // Creates the window and runs its set-up; true when the window exists.
    bool Create();
    // The teardown; in game mode it starts a fresh instance of the program.
    void DestroyWindow();
    // The client is being ended from outside (a desktop logging out): the teardown starts
    // nothing again.
    void ForgoRestart() { m_bRestartAfterGame = false; }
    // On screen, not minimised, in front and with the keys.
    void BringForward();

    // The whole frame of the current mode, composed off-screen and copied once into dc.
    // Returns the composed picture.
    QImage DrawFrame(QPainter& dc);
    void RepaintFrame();

    // The exit flow: at once in the lobby, after a question in a game.
    void OnCancel();
    // What an item of the settings or the tray menu chose, by its command id.
    void OnClientCommand(unsigned command);

    bool IsInGame() const { return m_bInGame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr QSize kMinimumGameSize{1000, 620};

    bool OnInitDialog();
    void WireParts();
    void CreateTrayIcon();
    void WriteDesktopShortcut();
    QImage RenderFrame();
    void LayoutFrame();

    // Interaction.
    void UpdateTooltip(const QPoint& point);
    bool StartsWindowMove(const QPoint& point, int zone) const;
    // The logical pixel that holds the device pixel under the mouse.
    QPoint PixelUnder(const QMouseEvent& event) const;

    // Modes and visibility.
    void EnterGameMode();
    void FollowServerTitle(const QString& title);
    void PlaceLobbyWindow();
    void ToggleVisible();
    void ToggleMaximised();
    void Minimise();

    // Commands.
    void Perform(mainwnd::ClientAction action);
    void ShowSettingsMenu();
    void PrepareMenu(CMenuEx* menu);
    void OnConfirmResult(int purpose);
    void OpenCacheCleaner();
    void OpenSaveManager();
    void RefreshPage();

    // Accounts: which one this window is, and opening another.
    QString WithAccount(const QString& text) const;

    const platform::Account m_account;
    platform::Shell& m_shell;
    PlayerSettings& m_settings;
    QIcon m_hIcon;
    // The caption's title: the client's, then the server's once the game names it.
    QString m_strServerTitle;
    bool m_bInGame = false;
    bool m_bRestartAfterGame = true;
    // The state the player minimised the window from: while it iconifies, the window manager
    // may report passing states that are not the one to come back to.
    std::optional<Qt::WindowStates> m_stateUnderMinimised;
    QFont m_font;
    CDialogSetting m_dlgCleaner;
    CDialogSaves m_dlgSaves;
    CDialogSelect m_dlgConfirm;
    CDialogAccount m_dlgAccount;
    CDialogHotkeys m_dlgHotkeys;
    CDialogWeb m_dlgWeb;
    CSystemTray m_tray{this};
    platform::LayeredWindow m_layered;
    ExitFlow m_exitFlow{*this, m_dlgWeb, m_dlgConfirm};
    FrameButtons m_buttons{*this, [this] { return m_dlgWeb.RechargeAddress(); }};
    FullScreen m_fullScreen{*this, m_dlgWeb};
    FrameLayout m_layout{*this, m_dlgWeb, m_buttons, m_fullScreen, kMinimumGameSize};
    FrameDrag m_drag{*this, kMinimumGameSize};
    WindowMemory m_windowMemory{*this, m_settings, kMinimumGameSize};
    Sound m_sound{m_settings, m_dlgWeb, m_tray, WithAccount(TextGameName)};
    PageZoom m_zoom{*this, m_dlgWeb, m_settings};
    Screenshots m_screenshots{*this, m_dlgWeb, m_tray, m_shell};
    SharedKeysLink m_keysLink;
    // Where the lobby goes: the command line's choice or the configured page.
    const QUrl m_landingPage;
};
