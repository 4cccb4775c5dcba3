#pragma once

#include <QList>
#include <QString>

// What the game page's logout() does; the client shows its answer as the exit prompt.
enum class ExitPrompt {
    Standard,  // returns the usual warning text
    Empty,     // returns ""
    Missing,   // the page defines no logout() at all
    Number,    // returns 42, not a string
    Hang,      // never returns
    Html,      // returns markup with a picture in it
    Huge,      // returns a string of ten megabytes
    AlertLoop, // calls alert() again and again, never returns
};

enum class ServerLoad { Smooth, Busy, Full };

struct GameServer {
    QString id;
    QString name;
    ServerLoad load;
    bool recommended;
    ExitPrompt exitPrompt;
};

// The servers in the order the landing page lists them, newest first.
const QList<GameServer>& GameServers();

// The server with this id, or nullptr.
const GameServer* FindGameServer(const QString& id);
