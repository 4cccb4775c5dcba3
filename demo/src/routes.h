#pragma once

#include "hostports.h"
#include "routetable.h"

class GameEndpoints;

// The platform's pages, files and game server endpoints. The game page and /flash/online embed
// the game from the resource host, which gives it its configuration at configOrigin.
RouteTable PlatformRoutes(const HostPorts& ports, GameEndpoints& game, const QString& configOrigin);
