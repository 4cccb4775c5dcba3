#pragma once

#include <QWebEngineUrlRequestInterceptor>

class NetworkRoute;

// Tells the route the origin of the page on top each time a page's main frame goes to a new
// document, as the engine reports it: the frames of that origin (the game) keep their share of
// the route's bounds, whatever its iframes take.
class TopPageWatch : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    TopPageWatch(NetworkRoute& route, QObject* parent);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    NetworkRoute& m_route;
};
