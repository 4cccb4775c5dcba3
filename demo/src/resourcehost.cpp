#include "resourcehost.h"

#include "flashgame.h"
#include "gameservers.h"

#include <QUrlQuery>

namespace {

// Url-encoded variables, as LoadVars reads them.
QByteArray OnlineConfig(const HostPorts& ports)
{
    const QUrlQuery config{
        {"server", FindGameServer("S12")->name},
        {"score", GameServerOrigin(ports) + "/game/score"},
        {"socketHost", "localhost"},
        {"socketPort", QString::number(ports.socket)},
    };
    return config.toString(QUrl::FullyEncoded).toUtf8();
}

} // namespace

RouteTable ResourceRoutes(const HostPorts& ports)
{
    const QByteArray config = OnlineConfig(ports);
    return {
        {"/flash/orvane.swf", [](const auto&) { return GameMovieFile(); }},
        {"/flash/config.txt", [config](const auto&) { return FileResponse("text/plain", config); }},
    };
}
