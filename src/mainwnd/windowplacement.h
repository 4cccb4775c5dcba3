#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <Qt>

// Where the remembered game window comes back, and when its changes are worth remembering.
// Rectangles are in screen coordinates.

namespace mainwnd {

// The saved window's place on the screens there are now, given as their work areas: on the
// screen it shares the most with, moved inside it; at least the minimum size, at most the
// screen's (the screen wins). A window that shares nothing with any screen (its screen has
// gone) is centred on the primary screen.
QRect PlaceSavedWindow(const QRect& saved, const QList<QRect>& workAreas,
                       const QRect& primaryWorkArea, const QSize& minimum);

// Whether the window as it is now is the player's game window to remember: in game mode,
// shown, normal or maximised (not minimised, not full screen).
bool RemembersGameWindow(bool inGame, bool visible, Qt::WindowStates states);

} // namespace mainwnd
