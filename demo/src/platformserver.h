#pragma once

#include <QAbstractHttpServer>

class RequestLog;

// Logs every request, then answers it from the route table; paths without a route get the
// 404 page.
class PlatformServer : public QAbstractHttpServer {
public:
    explicit PlatformServer(RequestLog& log);

    // Listens on 127.0.0.1 and, with the same port, on ::1: browsers try ::1 first for
    // "localhost", and a page there must reach this server, not another that holds the port on
    // ::1. A machine without an IPv6 loopback is reached through 127.0.0.1 alone. Returns the
    // port (a free one for 0), or 0 when it is in use on either address.
    quint16 ListenOnLoopback(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RequestLog& m_log;
};
