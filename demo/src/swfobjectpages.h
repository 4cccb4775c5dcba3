#pragma once

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>

// A page that embeds Flash the way game sites did: the SWFObject library in the head, the
// movie swapped in for a "please install Flash" message. It reports to /flash/report what
// SWFObject found and whether the movie went in. "movie=as3" embeds the ActionScript 3 test
// movie instead of the demo game, and the page reports when that movie calls it back.
QByteArray SwfObjectPage(const QUrlQuery& query);

// The SWFObject page inside a frame on another origin: the same server under its other
// loopback name (localhost for 127.0.0.1 and back), with the request's query passed on.
QByteArray SwfObjectFramedPage(const QUrl& requestUrl);
