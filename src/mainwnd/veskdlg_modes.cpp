#include "mainwnd/veskdlg.h"

#include "base/addresssettings.h"
#include "mainwnd/startuprules.h"
#include "skin/skinids.h"

#include <QGuiApplication>
#include <QScreen>

void CVeskDlg::EnterGameMode()
{
    if (m_bInGame)
        return;
    m_bInGame = true;
    m_bResizable = true;
    // Maximised while it stays mapped: a window unmapped and mapped again at once may reach
    // the window manager as a fresh window that keeps its old size.
    m_layered.RemoveLayering(this);
    showMaximized();
    SetScreenshotKeyGrabbed(true);
    SetFullScreenAllowed(true);
}

void CVeskDlg::LeaveGameMode()
{
    SetFullScreenAllowed(false);
    SetScreenshotKeyGrabbed(false);
    if (isMaximized())
        showNormal();
    m_bInGame = false;
    m_bResizable = false;
    hide();
    m_layered.MakeLayered(this, kKeyColour, 100);
    PlaceLobbyWindow();
    m_dlgWeb.NavigateTo(base::LandingPageUrl());
    show();
}

void CVeskDlg::PlaceLobbyWindow()
{
    const QPoint origin =
        mainwnd::LobbyWindowOrigin(QGuiApplication::primaryScreen()->geometry().size());
    setGeometry(QRect(origin, QSize(mainwnd::kLobbyWidth, mainwnd::kLobbyHeight)));
    raise();
}

void CVeskDlg::ToggleVisible()
{
    if (isVisible()) {
        m_dlgWeb.KeepPlayingWhileHidden();
        hide();
    } else
        show();
}

void CVeskDlg::ToggleMaximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}
