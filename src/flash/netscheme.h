#pragma once

#include "flash/routerequest.h"

#include <QWebEngineUrlSchemeHandler>

class NetworkRoute;
class SocketBridge;

// The page's end of the route: the emulator's requests arrive as addresses of the client's
// network scheme, which only the engine can reach, and the engine names the page that asks;
// "/sockets?movie=<address>" answers the sockets to offer a movie about to load (JSON).
class NetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    NetSchemeHandler(NetworkRoute& route, SocketBridge& sockets, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    void OfferSockets(QWebEngineUrlRequestJob* job);
    void Route(QWebEngineUrlRequestJob* job, const QUrl& initiator,
               const flash::RouteParse& parsed);

    NetworkRoute& m_route;
    SocketBridge& m_sockets;
};
