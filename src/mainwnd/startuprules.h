#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace mainwnd {

constexpr int kLobbyWidth = 1024;
constexpr int kLobbyHeight = 700;
// Where the lobby picture frames the hosted page.
inline const QRect kLobbyBrowserArea(295, 222, 593, 329);

// Top-left corner of the lobby window, centred on the whole screen with truncating
// division: negative, and not clamped, on screens smaller than the lobby.
QPoint LobbyWindowOrigin(const QSize& screen);

// True when the executable already lies in the desktop folder, where a launcher would
// only duplicate it. A path without any folder never matches.
bool ExecutableIsOnDesktop(const QString& executablePath, const QString& desktopFolder);

// Where the launcher named after the title goes.
QString DesktopShortcutPath(const QString& desktopFolder, const QString& title);

} // namespace mainwnd
