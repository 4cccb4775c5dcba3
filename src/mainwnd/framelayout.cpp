/*
 * Places the page, the buttons and the window's shape for the current size and mode. LayoutFrame
 * first lets the game size rules correct the window, then skips a size it has already laid out,
 * and otherwise ends with laidOut. RelayOutFrame forgets that size to force another pass. Full
 * screen is a branch of the game layout, reached only when inGame is true.
 */
#include "mainwnd/framelayout.h"

#include "mainwnd/framebuttons.h"
#include "mainwnd/framerules.h"
#include "mainwnd/fullscreen.h"
#include "mainwnd/startuprules.h"
#include "platform/devicepixels.h"
#include "platform/layeredwindow.h"
#include "webhost/dialogweb.h"

#include <QScreen>
#include <QWidget>

FrameLayout::FrameLayout(QWidget& window, CDialogWeb& web, FrameButtons& buttons,
                         const FullScreen& fullScreen, QSize minimum)
    : m_window(window), m_web(web), m_buttons(buttons), m_fullScreen(fullScreen), m_minimum(minimum)
{
}

void FrameLayout::LayoutFrame(bool inGame)
{
    if (!m_web.HasWindow())
        return;
    // A window moved by the size rules comes back here through its resize.
    if (inGame && ApplyGameSizeRules())
        return;
    const QSize client = m_window.size();
    if (client.isEmpty() || client == m_lastClient)
        return;
    m_lastClient = client;
    if (inGame)
        PlaceGameChildren(client);
    else
        PlaceLobbyChildren();
    emit laidOut();
}

void FrameLayout::RelayOutFrame(bool inGame)
{
    // The size may stay the same (a maximised window covers the screen too), the layout not.
    m_lastClient = QSize();
    LayoutFrame(inGame);
}

bool FrameLayout::ApplyGameSizeRules()
{
    // A full-screen window can be taller than the work area, and the rules would shrink it again;
    // without a screen there is no work area to measure against.
    if (m_window.isMaximized() || m_fullScreen.IsOn() || m_window.screen() == nullptr)
        return false;
    const std::optional<QRect> moved = mainwnd::GameSizeRule(
        m_window.frameGeometry(), m_window.screen()->availableGeometry(), m_minimum);
    if (!moved)
        return false;
    m_window.setGeometry(*moved);
    m_window.raise();
    return true;
}

void FrameLayout::PlaceGameChildren(const QSize& client)
{
    if (m_fullScreen.IsOn()) {
        PlaceFullScreenPage(client);
        return;
    }
    m_web.setGeometry(mainwnd::GameBrowserArea(client));
    m_web.show();
    m_buttons.PlaceGameButtons(client.width());
    const qreal ratio = m_window.devicePixelRatio();
    // The corners are cut on device pixels, so the logical client size is converted before the
    // region is built.
    platform::SetWindowShape(&m_window,
                             mainwnd::GameWindowRegion(platform::ToDevice(client, ratio), ratio));
}

void FrameLayout::PlaceLobbyChildren()
{
    m_buttons.PlaceLobbyButtons();
    m_web.setGeometry(mainwnd::kLobbyBrowserArea);
}

void FrameLayout::PlaceFullScreenPage(const QSize& client)
{
    m_web.setGeometry(QRect(QPoint(0, 0), client));
    m_web.show();
    // A shape left from the windowed game would clip the page to the earlier outline.
    m_window.clearMask();
}
