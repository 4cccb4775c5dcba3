#include "flashgame.h"

#include "pagetemplate.h"
#include "resourcefile.h"

#include <QUrlQuery>

namespace {

QByteArray StagePage(const GameMovie& movie, const QString& savesScript)
{
    const QString flashvars =
        movie.flashvars.isEmpty() ? QString() : " flashvars=\"" + Html(movie.flashvars) + "\"";
    return FillTemplate("flash_stage.html", {{"movie", Html(movie.address)},
                                             {"flashvars", flashvars},
                                             {"saves_script", savesScript}})
        .toUtf8();
}

} // namespace

const QByteArray FlashType = "application/x-shockwave-flash";

Response GameMovieFile()
{
    return FileResponse(FlashType, ResourceFile(":/flash/orvane.swf"));
}

GameMovie LocalGameMovie()
{
    return {"/flash/orvane.swf", {}};
}

GameMovie ResourceGameMovie(const HostPorts& ports)
{
    return {ResourceOrigin(ports) + "/flash/orvane.swf", {}};
}

GameMovie OnlineGameMovie(const HostPorts& ports, const QString& configOrigin)
{
    const QUrlQuery flashvars{{"config", configOrigin + "/flash/config.txt"}};
    return {ResourceGameMovie(ports).address, flashvars.toString(QUrl::FullyEncoded)};
}

QByteArray FlashStagePage()
{
    return StagePage(LocalGameMovie(), {});
}

QByteArray FlashFramedPage(const QString& framed)
{
    return FillTemplate("flash_framed.html", {{"frame", Html(framed)}}).toUtf8();
}

QByteArray FlashSavesPage(const GameMovie& movie)
{
    return StagePage(movie, FillTemplate("flash_saves.html", {}));
}

QByteArray FlashOnlinePage(const GameMovie& online)
{
    return StagePage(online, {});
}
