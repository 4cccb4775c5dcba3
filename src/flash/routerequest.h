#pragma once

#include "flash/fairshares.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// How a movie's request travels from the page to the client and its answer back. The
// engine's custom schemes carry no request body in this Qt version, so the emulator's side
// puts the whole request into the address of one GET:
//   vesk-flash-net:/fetch?method=POST&url=<target>&header=<Name: value>...&body=<base64url>
// The answer is one body: a 4-byte big-endian length, that many bytes of JSON (status,
// statusText, url, headers) and then the response's own bytes.
namespace flash {

inline constexpr char kNetScheme[] = "vesk-flash-net";

// Bounds on what one request may carry either way.
inline constexpr qsizetype kMaxRequestBody = 1024 * 1024;
inline constexpr qsizetype kMaxResponseBody = 128 * 1024 * 1024;
// A game's addresses are short; a browser of Flash Player's day took no more than some
// thousands of characters. Every rule over a target reads it whole, so it is bounded here.
inline constexpr qsizetype kMaxTargetChars = 64 * 1024;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct RouteRequest {
    QByteArray method;
    QUrl target;
    HeaderList headers;
    QByteArray body;
};

// The request an address of the route names, or the reason it names none: a target that is
// not an absolute http/https address or one over kMaxTargetChars, a method other than GET or
// POST, a malformed header or body, a body over the bound, a header a movie never sends
// (Cookie, Host, Authorization, ...). Reads the whole address, which may be megabytes: keep
// it off the UI thread.
struct RouteParse {
    std::optional<RouteRequest> request;
    QString error;
};
RouteParse ParseRouteRequest(const QUrl& address);

// "vesk-flash-net:/fetch", where the emulator's side sends its requests.
QUrl RouteAddress();

struct RouteAnswer {
    int status = 200;
    QByteArray statusText;
    QUrl url;
    HeaderList headers;
    QByteArray body;
};

// The encoded answer as a device to read it from, open. The body is read where it lies: an
// answer near the size bound is not copied once more to be sent. The device keeps holds (what
// the answer holds of the route's bounds) until it has been read to its end, or goes.
QIODevice* OpenRouteAnswer(const RouteAnswer& answer,
                           QList<std::shared_ptr<ShareHold>> holds, QObject* parent);

} // namespace flash
