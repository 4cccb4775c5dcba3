#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace webhost {

// What the client reads from the addresses the hosted browser visits.

// The game itself runs on any address that contains "game.php" (case-sensitive).
bool IsGamePageAddress(const QString& address);

// The server named behind the first "serverid=" up to the next "&", with every "s" and
// "S" dropped ("S12" names server 12); nothing when the address names no server.
std::optional<QString> ServerFromAddress(const QString& address);

// The window title for a server, always built on the start-up title.
QString ServerTitle(const QString& server);

// Where a page's link or script that asks for a window of its own takes the player: the
// platform's own pages (on the landing page's host or a host below it) into the client, other
// web addresses to the desktop's browser, anything else nowhere. "game.php" in an address
// decides game mode, never where an outside page is shown: an outside page under the game's
// caption would pass for the game.
enum class NewWindowDestination { Client, Desktop, Nowhere };
NewWindowDestination WhereNewWindowOpens(const QUrl& address, const QUrl& landingPage);

// The platform's pages are web pages, http or https: the ones the client recovers when they
// fail.
bool IsWebAddress(const QUrl& address);

} // namespace webhost
