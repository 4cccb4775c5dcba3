#pragma once

#include "response.h"

#include <QHash>
#include <QString>

#include <functional>

class QHttpServerRequest;
class QTcpSocket;

// What a host answers, by the request's path whatever the method.
using Handler = std::function<Response(const QHttpServerRequest&)>;
using RouteTable = QHash<QString, Handler>;

// An answer that takes over the connection, to write it as it likes (a server in trouble).
using SocketHandler = std::function<void(QTcpSocket&)>;
using SocketRouteTable = QHash<QString, SocketHandler>;
