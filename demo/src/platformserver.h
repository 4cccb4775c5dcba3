#pragma once

#include <QAbstractHttpServer>

class RequestLog;

// Logs every request, then answers it from the route table; paths without a route get the
// 404 page.
class PlatformServer : public QAbstractHttpServer {
public:
    explicit PlatformServer(RequestLog& log);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    RequestLog& m_log;
};
