#pragma once

#include "cleaner/dialogsetting.h"
#include "mainwnd/clientcommands.h"
#include "mainwnd/dialogaccount.h"
#include "mainwnd/dialogselect.h"
#include "mainwnd/exitflow.h"
#include "mainwnd/zoominput.h"
#include "platform/account.h"
#include "platform/layeredwindow.h"
#include "platform/playersettings.h"
#include "platform/sharedkeyprotocol.h"
#include "saves/dialogsaves.h"
#include "skin/multibuttonbitmap.h"
#include "skin/systemtray.h"
#include "skin/tbbuttonbitmap6.h"
#include "webhost/dialogweb.h"

#include <QBasicTimer>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QShortcut;
class QWebEngineProfile;

class CMenuEx;

namespace platform {
class Shell;
} // namespace platform

// The one top-level window: borderless, painted from the skin, in lobby or game mode.
// Its member functions are spread over one file per concern (lifecycle, painting,
// interaction, layout, modes, commands); the rules behind them live in units of their own (the
// frame's rules, the command tables, the exit flow).
class CVeskDlg : public QWidget {
    Q_OBJECT

public:
    static constexpr int IDD = 102;

    // The window of account, whose pages live in profile; profile and settings must outlive
    // the window.
    CVeskDlg(const platform::Account& account, platform::Shell& shell, PlayerSettings& settings,
             QWebEngineProfile* profile, const QUrl& landingPage, QWidget* parent = nullptr);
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

    bool IsInGame() const { return m_bInGame; }

    // A system-wide key handed to this client by the one that holds the keys, or the boss
    // key's move that every running client follows.
    void FollowKeyCommand(const platform::KeyCommand& command);

signals:
    // What the client holding the system-wide keys needs to know of this window.
    void shownChanged(bool shown);
    void gameModeChanged(bool inGame);
    void activated();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool OnInitDialog();
    void ConfigureButtons();
    void CreateTrayIcon();
    void WriteDesktopShortcut();
    QImage RenderFrame();

    // Interaction.
    int HitTestBorder();
    void UpdateCursor();
    void FilterButtons(unsigned message, const QPoint& point);
    void UpdateTooltip(const QPoint& point);
    bool StartsWindowMove(const QPoint& point, int zone) const;
    void StartWindowMove(const QPoint& point);
    void ResizeTick();
    void StopSizing();

    // Layout.
    void LayoutFrame();
    // Lays the frame out again even when the size stayed, as on entering or leaving full screen.
    void RelayOutFrame();
    void PlaceFullScreenPage(const QSize& client);
    bool ApplyGameSizeRules();
    void PlaceGameChildren(const QSize& client);
    void PlaceLobbyChildren();

    // Modes and visibility.
    void EnterGameMode();
    void LeaveGameMode();
    void PlaceLobbyWindow();
    void ToggleVisible();
    void ToggleMaximised();
    void Minimise();

    // Sound: the player's mute choice, and silence while the window is hidden.
    void ToggleMute();
    void ApplySound();
    // Commands.
    void OnWindowMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void OnCaptionButton(std::uintptr_t wParam, std::intptr_t lParam);
    void OnClientCommand(std::uintptr_t wParam, std::intptr_t lParam);
    void OnMultiButton(std::uintptr_t wParam, std::intptr_t lParam);
    void OnHotkey(std::uintptr_t id);
    void OnConfirmResult(std::uintptr_t purpose);
    void Perform(mainwnd::ClientAction action);
    void ShowSettingsMenu();
    void PrepareMenu(CMenuEx* menu);
    void OpenCacheCleaner();
    void OpenSaveManager();
    void RefreshPage();

    // Screenshots.
    void TakeScreenshot();
    void OpenScreenshotFolder();

    // Full screen: the game page alone on the whole screen.
    void SetUpFullScreen();
    void SetFullScreenAllowed(bool allowed);
    void ToggleFullScreen();
    void EnterFullScreen();
    void LeaveFullScreen();
    void FollowPageFullScreen(bool on);
    // The game page's zoom.
    void ZoomPage(mainwnd::ClientAction action);
    int GameZoomPercent() const;

    // Accounts: which one this window is, and opening another.
    QString WithAccount(const QString& text) const;
    void AskForAccount();

    // The remembered game window.
    void RestoreGameWindow();
    void GameWindowChanged();
    void RememberGameWindow();

    QIcon m_hIcon;
    CDialogSetting m_dlgCleaner;
    CDialogSaves m_dlgSaves;
    CDialogSelect m_dlgConfirm;
    CDialogWeb m_dlgWeb;
    ExitFlow m_exitFlow{*this, m_dlgWeb, m_dlgConfirm};
    int m_nSizingZone = 0;
    bool m_bSizing = false;
    bool m_bResizable = false;
    // The state the player minimised the window from: while it iconifies, the window manager
    // may report passing states that are not the one to come back to.
    std::optional<Qt::WindowStates> m_stateUnderMinimised;
    QPoint m_ptPress;
    QRect m_rcPress;
    int m_nBorderWidth = 6;
    int m_nMinWidth = 1000;
    int m_nMinHeight = 620;
    CMultiButtonBitmap m_btnMenu;
    CMultiButtonBitmap m_btnSysGroup;
    CMultiButtonBitmap m_btnLinkGroup;
    QString m_strTipText;
    bool m_bInGame = false;
    bool m_bRestartAfterGame = true;
    CTBButtonBitmap6 m_btnOfficial;
    CTBButtonBitmap6 m_btnRecharge;
    CTBButtonBitmap6 m_btnForum;
    CTBButtonBitmap6 m_btnService;
    CTBButtonBitmap6 m_btnClose;
    CTBButtonBitmap6 m_btnMinimize;
    int m_nLastClientWidth = 0;
    int m_nLastClientHeight = 0;
    QFont m_font;
    CSystemTray m_tray;

    const platform::Account m_account;
    CDialogAccount m_dlgAccount;
    QWebEngineProfile* m_pProfile;
    // Where the lobby goes: the command line's choice or the configured page.
    const QUrl m_landingPage;
    platform::Shell& m_shell;
    PlayerSettings& m_settings;
    platform::LayeredWindow m_layered;
    QBasicTimer m_sizingTimer;
    // Set while the window follows the mouse itself, where the window manager will not move it.
    std::optional<QPoint> m_moveGrabOffset;
    // Where the last screenshot went; empty when the last one failed.
    QString m_screenshotFolder;
    bool m_bFullScreen = false;
    // Set when the page asked for the full screen, which it may then also end.
    bool m_bFullScreenByPage = false;
    QShortcut* m_pLeaveFullScreenKey = nullptr;
    ZoomInput m_zoomInput{this};
    // Runs from the game window's last change until it has settled.
    QTimer m_windowSettleTimer;
    // The game window's last normal geometry, which a maximised window returns to.
    QRect m_rcGameNormal;
};
