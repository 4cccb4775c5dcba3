#include "loopback.h"

Listeners ListenOnLoopback(quint16 port)
{
    Listeners listeners;
    listeners.push_back(std::make_unique<QTcpServer>());
    if (!listeners.front()->listen(QHostAddress::LocalHost, port))
        return {};
    auto ipv6 = std::make_unique<QTcpServer>();
    if (ipv6->listen(QHostAddress::LocalHostIPv6, listeners.front()->serverPort()))
        listeners.push_back(std::move(ipv6));
    else if (ipv6->serverError() == QAbstractSocket::AddressInUseError)
        return {};
    return listeners;
}
