/*
 * Changes the game page's zoom and stores it in the player's settings, from which EnterGameMode
 * takes it again.
 */
#include "mainwnd/veskdlg.h"

#include "mainwnd/mainwndlog.h"
#include "mainwnd/zoomrules.h"
#include "platform/playersettings.h"

void CVeskDlg::ZoomPage(mainwnd::ClientAction action)
{
    // The lobby's skin frames the page at its actual size.
    if (!m_bInGame) {
        qCDebug(lcMainWnd) << "the lobby page keeps its size";
        return;
    }
    const int percent = mainwnd::ZoomAfter(action, GameZoomPercent());
    m_settings.SetGameZoomPercent(percent);
    m_dlgWeb.SetZoomPercent(percent);
}

int CVeskDlg::GameZoomPercent() const
{
    // A stored value may lie between two steps, so it is snapped before use.
    return mainwnd::SnapToZoomStep(m_settings.GameZoomPercent());
}
