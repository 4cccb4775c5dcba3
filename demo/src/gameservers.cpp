#include "gameservers.h"

const QList<GameServer>& GameServers()
{
    static const QList<GameServer> servers = {
        {"S12", "十二区 (双线)", ServerLoad::Full, true, ExitPrompt::Standard},
        // The trial and classic servers exist for the client's tests of the exit prompt.
        {"S8", "八区 (怀旧)", ServerLoad::Smooth, false, ExitPrompt::Missing},
        {"S7", "七区 (体验)", ServerLoad::Smooth, false, ExitPrompt::Empty},
        {"S3", "三区", ServerLoad::Busy, false, ExitPrompt::Standard},
        {"S2", "二区", ServerLoad::Busy, false, ExitPrompt::Standard},
        {"S1", "一区", ServerLoad::Smooth, false, ExitPrompt::Standard},
    };
    return servers;
}

const GameServer* FindGameServer(const QString& id)
{
    for (const GameServer& server : GameServers()) {
        if (server.id == id)
            return &server;
    }
    return nullptr;
}
