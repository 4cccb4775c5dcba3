#pragma once

#include "response.h"

#include <QHash>
#include <QString>

#include <functional>

class QHttpServerRequest;

// What a host answers, by the request's path whatever the method.
using Handler = std::function<Response(const QHttpServerRequest&)>;
using RouteTable = QHash<QString, Handler>;
