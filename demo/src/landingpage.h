#pragma once

#include <QByteArray>
#include <QString>

// Why the last login attempt was refused; shown above the login form.
enum class LoginError { None, BadAccount };

// The platform's landing page: the login box (or a greeting for a logged-in player) beside
// the server list. It must fit the client's 593 x 329 lobby area without scrolling.
QByteArray LandingPage(const QString& player, LoginError error);

// The address that starts the game on a server.
QString GameLink(const QString& serverId);
