#pragma once

#include <QTcpServer>

#include <memory>
#include <vector>

using Listeners = std::vector<std::unique_ptr<QTcpServer>>;

// Listens on 127.0.0.1 and, with the same port, on ::1: browsers try ::1 first for
// "localhost", and a page there must reach this server, not another that holds the port on
// ::1. A machine without an IPv6 loopback is reached through 127.0.0.1 alone. Returns the
// listeners, the IPv4 one first (its port is a free one for 0), or none when the port is in
// use on either address.
Listeners ListenOnLoopback(quint16 port);
