#include "mainwnd/veskdlg.h"

#include "mainwnd/mainwndlog.h"

#include <QShortcut>

void CVeskDlg::SetUpFullScreen()
{
    // Shortcuts, not key handlers: the keys must work while the page, a child, has the focus.
    auto* toggleKey = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(toggleKey, &QShortcut::activated, this, &CVeskDlg::ToggleFullScreen);
    // Outside full screen Escape belongs to the game.
    m_pLeaveFullScreenKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_pLeaveFullScreenKey->setEnabled(false);
    connect(m_pLeaveFullScreenKey, &QShortcut::activated, this, &CVeskDlg::LeaveFullScreen);
    connect(m_dlgWeb.FullScreen(), &PageFullScreen::changed, this, &CVeskDlg::FollowPageFullScreen);
}

void CVeskDlg::SetFullScreenAllowed(bool allowed)
{
    if (!allowed)
        LeaveFullScreen();
    if (m_dlgWeb.FullScreen())
        m_dlgWeb.FullScreen()->SetPermitted(allowed);
}

void CVeskDlg::ToggleFullScreen()
{
    if (m_bFullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void CVeskDlg::EnterFullScreen()
{
    if (!m_bInGame) {
        qCDebug(lcMainWnd) << "No full screen: no game page is shown";
        return;
    }
    if (m_bFullScreen)
        return;
    m_bFullScreen = true;
    m_pLeaveFullScreenKey->setEnabled(true);
    // The maximised flag stays, so leaving brings the earlier state back.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    // Asked for from the tray while hidden, it comes back in full screen.
    show();
    activateWindow();
    RelayOutFrame();
}

void CVeskDlg::LeaveFullScreen()
{
    if (!m_bFullScreen)
        return;
    m_bFullScreen = false;
    m_bFullScreenByPage = false;
    m_pLeaveFullScreenKey->setEnabled(false);
    if (m_dlgWeb.FullScreen())
        m_dlgWeb.FullScreen()->Exit();
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    RelayOutFrame();
}

void CVeskDlg::FollowPageFullScreen(bool on)
{
    if (on && !m_bFullScreen) {
        EnterFullScreen();
        m_bFullScreenByPage = m_bFullScreen;
    } else if (!on && m_bFullScreenByPage)
        LeaveFullScreen();
}
