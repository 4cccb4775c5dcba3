#pragma once

#include "flash/fairshares.h"
#include "flash/socketpolicies.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QSet>
#include <QWebSocketServer>

#include <functional>

class NetworkRoute;
class QWebSocket;

// The movies' TCP sockets. The emulator opens a socket only as a WebSocket to an address
// named for that exact host and port before the movie starts, so the client offers one for
// every port the page's and the movie's hosts may grant (flash::OfferablePorts), and carries what crosses it to the TCP server once the socket policy grants the movie's
// domain and port, as Flash Player did. Who asks is the page's origin from the WebSocket's
// handshake, which the engine writes, with the rights the route gives that origin; a secret in
// the address keeps other local programs out. Sockets are shared fairly between the frames'
// origins, and a socket connects to exactly the address its host was checked at.
class SocketBridge : public QObject {
    Q_OBJECT

public:
    using Offered = std::function<void(const QJsonArray& endpoints)>;

    SocketBridge(NetworkRoute& route, QObject* parent);

    // The endpoints to offer the emulator for a page and the movie it is about to load: per
    // host, its port ranges and the proxy address that ends where the port is to be written.
    // Ranges keep the answer small where every port is offered.
    void Offer(const QUrl& pageOrigin, const QUrl& movie, Offered offered);

private:
    void Accept();
    void Decide(QWebSocket* client, const QString& host, quint16 port);
    void Refuse(QWebSocket* client, const QString& host, quint16 port, const QString& rule);
    QString ProxyUrlBefore(const QString& host) const;

    NetworkRoute& m_route;
    SocketPolicies m_policies{this};
    QWebSocketServer m_server;
    std::shared_ptr<flash::FairShares> m_sockets;
    QByteArray m_secret;
};
