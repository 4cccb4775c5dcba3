#pragma once

#include "faults.h"
#include "hostports.h"

#include "routetable.h"

// The resource host's files as the fault makes them, by path; none without a fault of its own.
SocketRouteTable FaultyResourceRoutes(Fault fault);

// Where the online game finds its configuration: the resource host by its usual name, or,
// for a policy file that never ends, by its address, another origin than the movie's, so that
// the policy file is read.
QString ConfigOrigin(const HostPorts& ports, Fault fault);
