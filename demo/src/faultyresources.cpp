#include "faultyresources.h"

#include "flashgame.h"
#include "pacedanswer.h"
#include "resourcefile.h"

#include <QtEndian>

namespace {

constexpr qint64 kConfigSize = 1024 * 1024;
constexpr qint64 kHugeMovieSize = 100 * 1024 * 1024;
constexpr int kTrickleBytesPerSecond = 1000;
// Unknown to every player, so skipped: the padding's tag.
constexpr quint16 kPaddingTagCode = 1000;

PacedAnswer Config()
{
    PacedAnswer answer;
    answer.contentType = "text/plain";
    answer.body = {"pad=", 'x', kConfigSize - 4, {}};
    return answer;
}

// The game with one tag of padding before its closing End tag, kHugeMovieSize in all.
PacedAnswer HugeMovie()
{
    const QByteArray game = ResourceFile(":/flash/orvane.swf");
    constexpr qint64 kTagHeader = 6;
    const qint64 padding = kHugeMovieSize - game.size() - kTagHeader;
    QByteArray prefix = game.chopped(2);
    qToLittleEndian(quint32(kHugeMovieSize), prefix.data() + 4);
    char tagHeader[kTagHeader];
    qToLittleEndian(quint16(kPaddingTagCode << 6 | 0x3f), tagHeader);
    qToLittleEndian(quint32(padding), tagHeader + 2);
    prefix.append(tagHeader, kTagHeader);
    PacedAnswer answer;
    answer.contentType = FlashType;
    answer.body = {prefix, '\0', padding, QByteArray(2, '\0')};
    return answer;
}

PacedAnswer EndlessPolicy()
{
    PacedAnswer answer;
    answer.contentType = "text/x-cross-domain-policy";
    answer.body = {R"(<?xml version="1.0"?><cross-domain-policy>)", ' ', -1, {}};
    answer.bytesPerSecond = kTrickleBytesPerSecond;
    return answer;
}

SocketHandler Send(const PacedAnswer& answer)
{
    return [answer](QTcpSocket& socket) { SendPaced(socket, answer); };
}

} // namespace

SocketRouteTable FaultyResourceRoutes(Fault fault)
{
    PacedAnswer config = Config();
    switch (fault) {
    case Fault::SlowConfig:
        config.bytesPerSecond = kTrickleBytesPerSecond;
        return {{"/flash/config.txt", Send(config)}};
    case Fault::ResetConfig:
        config.resetAt = kConfigSize / 4;
        return {{"/flash/config.txt", Send(config)}};
    case Fault::ErrorConfig:
        config.status = "500 Internal Server Error";
        config.body = {"error", ' ', 0, {}};
        return {{"/flash/config.txt", Send(config)}};
    case Fault::HugeMovie:
        return {{"/flash/orvane.swf", Send(HugeMovie())}};
    case Fault::EndlessPolicy:
        return {{"/crossdomain.xml", Send(EndlessPolicy())}};
    case Fault::None:
    case Fault::StalledSocket:
    case Fault::FloodingSocket:
        break;
    }
    return {};
}

QString ConfigOrigin(const HostPorts& ports, Fault fault)
{
    if (fault == Fault::EndlessPolicy)
        return "http://127.0.0.1:" + QString::number(ports.resources);
    return ResourceOrigin(ports);
}
