#pragma once

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

class QHttpServerRequest;

// The fields of a submitted form: the url-encoded body of a POST, the query of anything else.
// Read values with QUrl::FullyDecoded.
QUrlQuery FormFields(const QHttpServerRequest& request);

// The value of the request's cookie of that name, as sent; empty when it has none.
QByteArray CookieValue(const QHttpServerRequest& request, const QByteArray& name);

// The player named by the session cookie, or an empty string when nobody is logged in.
QString LoggedInPlayer(const QHttpServerRequest& request);

// Set-Cookie values that start and end a session. The session lasts for years so that a
// player stays logged in across client restarts.
QByteArray LoginCookie(const QString& player);
QByteArray LogoutCookie();
