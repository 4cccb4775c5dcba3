#pragma once

#include <QHostAddress>
#include <QNetworkRequest>
#include <QUrl>

namespace flash {

// A request for url sent to exactly address, the one the reach check chose: the connection
// goes to that address, the server sees url's host in Host, and https checks the certificate
// (and names the server in the handshake) for url's host. Redirects are the caller's to
// follow, each to an address checked again; cookies are the caller's to send.
QNetworkRequest PinnedRequest(const QUrl& url, const QHostAddress& address);

} // namespace flash
