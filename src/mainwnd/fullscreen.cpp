#include "mainwnd/fullscreen.h"

#include "mainwnd/clientcommands.h"
#include "mainwnd/mainwndlog.h"
#include "webhost/dialogweb.h"

#include <QShortcut>
#include <QWidget>

FullScreen::FullScreen(QWidget& window, CDialogWeb& web)
    : m_window(window), m_web(web),
      m_pLeaveFullScreenKey(new QShortcut(QKeySequence(Qt::Key_Escape), &window))
{
    // Shortcuts, not key handlers: the keys must work while the page, a child, has the focus.
    const mainwnd::ClientActionRow* row = mainwnd::RowOf(mainwnd::ClientAction::ToggleFullScreen);
    auto* toggle = new QShortcut(QKeySequence(*row->windowKey), &window);
    connect(toggle, &QShortcut::activated, this, &FullScreen::Toggle);
    // Outside full screen Escape belongs to the game.
    m_pLeaveFullScreenKey->setEnabled(false);
    connect(m_pLeaveFullScreenKey, &QShortcut::activated, this, &FullScreen::Leave);
}

void FullScreen::FollowPage()
{
    connect(m_web.FullScreen(), &PageFullScreen::changed, this, &FullScreen::FollowPageFullScreen);
}

void FullScreen::Allow()
{
    m_bAllowed = true;
    if (m_web.FullScreen())
        m_web.FullScreen()->SetPermitted(true);
}

void FullScreen::Toggle()
{
    if (m_bFullScreen)
        Leave();
    else
        Enter();
}

void FullScreen::Enter()
{
    if (!m_bAllowed) {
        qCDebug(lcMainWnd) << "No full screen: no game page is shown";
        return;
    }
    if (m_bFullScreen)
        return;
    m_bFullScreen = true;
    m_pLeaveFullScreenKey->setEnabled(true);
    // The maximised flag stays, so leaving brings the earlier state back.
    m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    // Asked for from the tray while hidden, it comes back in full screen.
    m_window.show();
    m_window.activateWindow();
    emit changed();
}

void FullScreen::Leave()
{
    if (!m_bFullScreen)
        return;
    m_bFullScreen = false;
    m_bFullScreenByPage = false;
    m_pLeaveFullScreenKey->setEnabled(false);
    if (m_web.FullScreen())
        m_web.FullScreen()->Exit();
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowFullScreen);
    emit changed();
}

void FullScreen::FollowPageFullScreen(bool on)
{
    if (on && !m_bFullScreen) {
        Enter();
        m_bFullScreenByPage = m_bFullScreen;
    } else if (!on && m_bFullScreenByPage)
        Leave();
}
