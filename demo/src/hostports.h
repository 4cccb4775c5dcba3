#pragma once

#include <QString>

// The platform's three listeners, as a Flash game site spreads them: the pages on the platform
// (http://localhost:platform), the game movie and its configuration on a resource host of the
// same site (http://localhost:resources), and the game's socket server on 127.0.0.1:socket.
struct HostPorts {
    quint16 platform = 0;
    quint16 resources = 0;
    quint16 socket = 0;
};

// "http://localhost:PORT" and "http://localhost:RPORT", without a closing slash.
QString PlatformOrigin(const HostPorts& ports);
QString ResourceOrigin(const HostPorts& ports);
// "http://127.0.0.1:PORT": the platform as the game's HTTP server, on another site than its
// pages, so that the game's scores need that server's policy file, for the page as for the
// movie.
QString GameServerOrigin(const HostPorts& ports);
