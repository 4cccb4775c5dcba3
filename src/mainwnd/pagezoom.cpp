/*
 * Runs each zoom request through the step rules, stores the result in the player settings and
 * applies it to the page, but only once EnterGame has set the flag.
 */
#include "mainwnd/pagezoom.h"

#include "mainwnd/mainwndlog.h"
#include "mainwnd/zoomrules.h"
#include "platform/playersettings.h"
#include "webhost/dialogweb.h"

PageZoom::PageZoom(QWidget& window, CDialogWeb& web, PlayerSettings& settings)
    : m_web(web), m_settings(settings), m_input(&window)
{
    connect(&m_input, &ZoomInput::zoomRequested, this, &PageZoom::Zoom);
}

void PageZoom::Zoom(mainwnd::ClientAction action)
{
    // The lobby's skin frames the page at its actual size.
    if (!m_bInGame) {
        qCDebug(lcMainWnd) << "the lobby page keeps its size";
        return;
    }
    const int percent = mainwnd::ZoomAfter(action, GameZoomPercent());
    m_settings.SetGameZoomPercent(percent);
    m_web.SetZoomPercent(percent);
}

void PageZoom::EnterGame()
{
    m_bInGame = true;
    m_web.SetZoomPercent(GameZoomPercent());
}

int PageZoom::GameZoomPercent() const
{
    // Snapped on each read, so a stored value between two steps reaches neither the page nor the
    // next step's calculation.
    return mainwnd::SnapToZoomStep(m_settings.GameZoomPercent());
}
