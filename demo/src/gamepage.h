#pragma once

#include "flashgame.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

// The game page for the server named by "serverid". Its logout() answers as the server's
// table entry says, unless the query flag "logout" asks for a test behaviour. The game area
// holds the movie.
QByteArray GamePage(const QUrlQuery& query, const QString& player, const GameMovie& movie);
