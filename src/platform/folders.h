#pragma once

#include <QString>

namespace platform {

// The user's desktop folder as the desktop names it; empty when it cannot be determined.
QString DesktopFolder();

// The user's pictures folder as the desktop names it; empty when it cannot be determined.
QString PicturesFolder();

// Where the client keeps files the desktop needs from it (the launcher icon).
QString ClientDataFolder();

// Where the Flash Player keeps each site's stored data, one folder per site, on this desktop.
QString FlashDataFolder();

// A file only this user's processes are meant to use (local sockets, their locks):
// "vesk-<user id>-<name>" in the user's runtime folder when the desktop gives one, else in
// the temporary folder.
QString UserRuntimePath(const QString& name);

} // namespace platform
