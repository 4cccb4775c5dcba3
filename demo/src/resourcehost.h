#pragma once

#include "hostports.h"
#include "routetable.h"

// The game's resource host: the movie, and the configuration it reads from its own origin,
// which points it at the platform's game endpoints and the socket server. Nothing else.
RouteTable ResourceRoutes(const HostPorts& ports);
