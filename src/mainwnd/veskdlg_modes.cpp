#include "mainwnd/veskdlg.h"

#include "base/addresssettings.h"
#include "mainwnd/startuprules.h"
#include "mainwnd/zoomrules.h"
#include "skin/skinids.h"

#include <QGuiApplication>
#include <QScreen>

void CVeskDlg::EnterGameMode()
{
    if (m_bInGame)
        return;
    m_bInGame = true;
    m_bResizable = true;
    m_layered.RemoveLayering(this);
    // The game window is resized freely, unlike the lobby.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    RestoreGameWindow();
    m_dlgWeb.SetZoomPercent(GameZoomPercent());
    emit gameModeChanged(true);
    SetFullScreenAllowed(true);
}

void CVeskDlg::LeaveGameMode()
{
    SetFullScreenAllowed(false);
    emit gameModeChanged(false);
    if (isMaximized())
        showNormal();
    m_bInGame = false;
    m_bResizable = false;
    hide();
    m_layered.MakeLayered(this, kKeyColour, 100);
    PlaceLobbyWindow();
    m_dlgWeb.SetZoomPercent(mainwnd::kActualSizePercent);
    m_dlgWeb.NavigateTo(base::LandingPageUrl());
    show();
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

void CVeskDlg::ToggleVisible()
{
    // A minimised window is off the screen as well: the player wants it back, not hidden.
    if (isVisible() && !isMinimized()) {
        m_dlgWeb.KeepPlayingWhileHidden();
        hide();
    } else
        BringForward();
}

void CVeskDlg::Minimise()
{
    m_stateUnderMinimised = windowState();
    showMinimized();
}

void CVeskDlg::BringForward()
{
    // Maximised, full screen or normal comes back as it was before the window was minimised.
    const Qt::WindowStates underneath =
        isMinimized() ? m_stateUnderMinimised.value_or(windowState()) : windowState();
    m_stateUnderMinimised.reset();
    setWindowState(underneath & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void CVeskDlg::ToggleMaximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}
