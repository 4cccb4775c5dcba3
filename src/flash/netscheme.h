#pragma once

#include <QWebEngineUrlSchemeHandler>

class NetworkRoute;

// The page's end of the route: the emulator's requests arrive as addresses of the client's
// network scheme, which only the engine can reach, and the engine names the page that asks.
class NetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    NetSchemeHandler(NetworkRoute& route, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    NetworkRoute& m_route;
};
