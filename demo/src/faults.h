#pragma once

#include <QString>

#include <optional>

// A way the game's servers can misbehave, for testing how the client copes; one at a time,
// chosen at the start (--fault NAME).
enum class Fault {
    None,
    SlowConfig,     // the configuration trickles at 1000 bytes a second
    ResetConfig,    // the configuration's connection is reset halfway through
    ErrorConfig,    // the configuration is answered 500
    HugeMovie,      // the game movie is 100 MiB: the game padded with a tag nobody reads
    EndlessPolicy,  // the configuration lies under another name, whose policy file never ends
    StalledSocket,  // the socket server accepts and then never reads nor answers
    FloodingSocket, // a game connection gets bytes without end, as fast as they are taken
};

// The fault of its command-line name ("slow-config", ...), or nothing for an unknown name.
std::optional<Fault> ParseFault(const QString& name);
QString FaultNames();
