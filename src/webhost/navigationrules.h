#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What the client reads from the addresses the hosted browser visits.

// The game itself runs on any address that contains "game.php" (case-sensitive).
bool IsGamePageAddress(const QString& address);

// The server named behind the first "serverid=" up to the next "&", with every "s" and
// "S" dropped ("S12" names server 12); nothing when the address names no server.
std::optional<QString> ServerFromAddress(const QString& address);

// The window title for a server, always built on the start-up title.
QString ServerTitle(const QString& server);

// The platform's pages are web pages, http or https: the ones the client recovers when they
// fail.
bool IsWebAddress(const QUrl& address);
