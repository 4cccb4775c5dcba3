#pragma once

#include <QByteArray>
#include <QHttpServerResponder>
#include <QList>

#include <utility>

// What a route answers; PlatformServer writes it to the socket.
struct Response {
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> extraHeaders;
};

Response
HtmlResponse(const QByteArray& html,
             QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok);

Response
FileResponse(const QByteArray& contentType, const QByteArray& body,
             QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok);

// A "see other" redirect: after a form post the browser comes back with a plain GET, so a
// reload does not post the form again.
Response RedirectResponse(const QByteArray& location);
