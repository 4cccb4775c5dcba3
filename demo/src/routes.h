#pragma once

#include "response.h"

#include <optional>

class QHttpServerRequest;

// The answer for the request's path, whatever the method; nothing when no page lives there.
std::optional<Response> Route(const QHttpServerRequest& request);
