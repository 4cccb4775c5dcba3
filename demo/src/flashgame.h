#pragma once

#include "hostports.h"
#include "response.h"

#include <QByteArray>
#include <QString>

extern const QByteArray FlashType; // "application/x-shockwave-flash"

// The game movie (the resource :/flash/orvane.swf), which the platform and the resource host
// both serve.
Response GameMovieFile();

// Where a page finds the game: the movie's address and its flashvars, url-encoded (none for
// the game on its own).
struct GameMovie {
    QString address;
    QString flashvars;
};

// The game from the page's own origin: it plays alone and asks for nothing.
GameMovie LocalGameMovie();
// The game from the resource host on its own: it saves under that host's name.
GameMovie ResourceGameMovie(const HostPorts& ports);
// The game from the resource host, pointed at its configuration on configOrigin (the resource
// host's, but for a fault): it plays online.
GameMovie OnlineGameMovie(const HostPorts& ports, const QString& configOrigin);

// The pages that show the game on its own: /flash/stage holds only the game, /flash/framed
// shows that page inside a frame (/flash/online-framed the online one), /flash/saves shows the game
// from the resource host and reports the saves in its local storage to /flash/saves/report,
// /flash/online is /flash/stage with the online game.
QByteArray FlashStagePage();
QByteArray FlashFramedPage(const QString& framed);
QByteArray FlashSavesPage(const GameMovie& movie);
QByteArray FlashOnlinePage(const GameMovie& online);
