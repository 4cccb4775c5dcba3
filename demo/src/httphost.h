#pragma once

#include "loopback.h"
#include "routetable.h"

#include <QAbstractHttpServer>

class RequestLog;

// An HTTP host on its listeners. Logs every request, after the host's label when it has one,
// then answers it from its route table; paths without a route get the 404 page. A path of the
// taken routes is answered by its handler on the connection itself, before the route table.
class HttpHost : public QAbstractHttpServer {
public:
    HttpHost(RequestLog& log, const QString& logLabel, RouteTable routes, Listeners listeners,
             SocketRouteTable takenRoutes = {});

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RequestLog& m_log;
    QString m_logLabel;
    RouteTable m_routes;
    SocketRouteTable m_takenRoutes;
};
