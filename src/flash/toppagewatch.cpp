#include "flash/toppagewatch.h"

#include "flash/networkroute.h"

TopPageWatch::TopPageWatch(NetworkRoute& route, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_route(route)
{
}

void TopPageWatch::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        m_route.SetTopOrigin(info.requestUrl());
}
