#include "flash/toppagewatch.h"

#include "flash/networkroute.h"

TopPageWatch::TopPageWatch(NetworkRoute& route, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_route(route)
{
}

void TopPageWatch::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    // The client's own pages without an address of the web (the saves' empty page of the
    // game's origin) are not what the player sees.
    const QString scheme = info.requestUrl().scheme();
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
        (scheme == u"http" || scheme == u"https"))
        m_route.SetTopOrigin(info.requestUrl());
}
