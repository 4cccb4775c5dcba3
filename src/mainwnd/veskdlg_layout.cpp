/*
 * Places the browser page and the skin buttons for the lobby, the game window or full screen. Each
 * resize runs LayoutFrame, which first lets the size rules correct a game window, then skips a
 * client size it has already laid out, and otherwise places the children and repaints.
 * RelayOutFrame forces a new layout when the mode changes but the size may not.
 */
#include "mainwnd/veskdlg.h"

#include "mainwnd/framerules.h"
#include "mainwnd/startuprules.h"

#include <QScreen>

void CVeskDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutFrame();
    // In the game this restarts the settle timer, so the new size is saved only after the resizing
    // stops.
    GameWindowChanged();
}

void CVeskDlg::LayoutFrame()
{
    if (!m_dlgWeb.HasWindow())
        return;
    // A window moved by the size rules comes back here through its resize.
    if (m_bInGame && ApplyGameSizeRules())
        return;
    const QSize client = size();
    if (client.isEmpty())
        return;
    if (client.width() == m_nLastClientWidth && client.height() == m_nLastClientHeight)
        return;
    m_nLastClientWidth = client.width();
    m_nLastClientHeight = client.height();
    if (m_bInGame)
        PlaceGameChildren(client);
    else
        PlaceLobbyChildren();
    RepaintFrame();
}

// True means the window was given a new geometry and the caller must stop: its size is out of
// date, and the resize that follows does the layout.
bool CVeskDlg::ApplyGameSizeRules()
{
    if (isMaximized() || m_bFullScreen || screen() == nullptr)
        return false;
    const std::optional<QRect> moved = mainwnd::GameSizeRule(
        frameGeometry(), screen()->availableGeometry(), QSize(m_nMinWidth, m_nMinHeight));
    if (!moved)
        return false;
    setGeometry(*moved);
    raise();
    return true;
}

void CVeskDlg::PlaceGameChildren(const QSize& client)
{
    if (m_bFullScreen) {
        PlaceFullScreenPage(client);
        return;
    }
    m_dlgWeb.setGeometry(mainwnd::GameBrowserArea(client));
    m_dlgWeb.show();
    const QPoint menu = mainwnd::MenuButtonPosition(client.width());
    const QPoint sys = mainwnd::SysGroupPosition(client.width());
    const QPoint links = mainwnd::LinkGroupPosition(client.width());
    m_btnMenu.SetPosition(menu.x(), menu.y());
    m_btnSysGroup.SetPosition(sys.x(), sys.y());
    m_btnLinkGroup.SetPosition(links.x(), links.y());
    // The mask depends on the client size, so it is set again with each new layout.
    setMask(mainwnd::GameWindowRegion(client));
}

void CVeskDlg::PlaceLobbyChildren()
{
    // Fixed positions suffice because PlaceLobbyWindow fixes the lobby's size.
    m_btnOfficial.SetPosition(295, 180);
    m_btnForum.SetPosition(444, 180);
    m_btnRecharge.SetPosition(593, 180);
    m_btnService.SetPosition(742, 180);
    m_btnClose.SetPosition(903, 197);
    m_btnMinimize.SetPosition(897, 277);
    m_dlgWeb.setGeometry(mainwnd::kLobbyBrowserArea);
}

void CVeskDlg::PlaceFullScreenPage(const QSize& client)
{
    m_dlgWeb.setGeometry(QRect(QPoint(0, 0), client));
    m_dlgWeb.show();
    // A mask left from the windowed layout would go on clipping the page.
    clearMask();
}

void CVeskDlg::RelayOutFrame()
{
    // The size may stay the same (a maximised window covers the screen too), the layout not.
    m_nLastClientWidth = 0;
    // Zero never matches a real size, since LayoutFrame returns on an empty client before it
    // compares.
    m_nLastClientHeight = 0;
    LayoutFrame();
}
