#include "swfobjectpages.h"

#include "pagetemplate.h"

namespace {

const QString Ipv4Loopback = "127.0.0.1";
const QString LoopbackName = "localhost";

} // namespace

QByteArray SwfObjectPage(const QUrlQuery& query)
{
    const bool videoPlayer = query.queryItemValue("movie") == "as3";
    return FillTemplate("flash_swfobject.html", {{"video_player", videoPlayer ? "true" : "false"}})
        .toUtf8();
}

QByteArray SwfObjectFramedPage(const QUrl& requestUrl)
{
    QUrl frame = requestUrl;
    frame.setHost(requestUrl.host() == LoopbackName ? Ipv4Loopback : LoopbackName);
    frame.setPath("/flash/swfobject");
    return FillTemplate("flash_swfobject_framed.html",
                        {{"frame_src", Html(frame.toString(QUrl::FullyEncoded))}})
        .toUtf8();
}
