#pragma once

#include "webhost/flashfiles.h"

#include <QAbstractHttpServer>
#include <QUrl>

// The loopback web server that hands the Flash emulator to hosted pages. This engine
// cannot fetch() from a custom URL scheme, which the emulator's WebAssembly loading needs,
// so its files come over HTTP from 127.0.0.1, readable by pages of any origin. It serves
// exactly the files in its table, read-only; everything else is 404.
class FlashEndpoint : public QAbstractHttpServer {
public:
    explicit FlashEndpoint(ServedFiles files, QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a port the system picks; false when it cannot.
    bool Listen();
    // "http://127.0.0.1:PORT/", once listening.
    QUrl BaseUrl() const { return m_baseUrl; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    ServedFiles m_files;
    QUrl m_baseUrl;
};
