#pragma once

#include "faults.h"
#include "messageframes.h"

#include <QObject>
#include <QTcpServer>

class RequestLog;

// The game's socket server on 127.0.0.1, as Flash Player expects one. A connection whose first
// message is "<policy-file-request/>" gets the socket policy that lets movies from "localhost"
// connect, or nothing when it is withheld, and is closed. Any other is a game connection:
// "<heartbeat n="K"/>" is answered with "<online players="P"/>", P the open game connections.
// Every event goes to the request log with "SOCKET" or "HEARTBEAT" in front. The same policy
// may also be served on a port of its own (ListenForMasterPolicy). A stalled server
// (Fault::StalledSocket) accepts connections on both ports and then neither reads nor answers:
// "SOCKET stalled". A flooding one (Fault::FloodingSocket) answers policies, but sends a game
// connection bytes without end from its first message on, as fast as they are taken: "SOCKET
// flooding", and when it closes "SOCKET flood ended: N bytes taken".
class SocketGameServer : public QObject {
public:
    SocketGameServer(RequestLog& log, bool answerPolicy, Fault fault = Fault::None);

    // False when the port (a free one for 0) is taken.
    bool Listen(quint16 port);
    // Also answers policy requests on another port, as a site's master socket policy on port
    // 843, where Flash Player asks first; false when that port is taken or not ours to open.
    bool ListenForMasterPolicy(quint16 port);
    quint16 Port() const { return m_server.serverPort(); }

private:
    enum class Kind { Unknown, Policy, Game };
    struct Peer {
        MessageFrames frames;
        Kind kind = Kind::Unknown;
        bool dropped = false;
        qint64 flooded = -1; // bytes taken of the flood, -1 while not flooding
    };

    void Accept(QTcpServer& server);
    void Read(QTcpSocket& socket, Peer& peer);
    void Take(QTcpSocket& socket, Peer& peer, const QByteArray& message);
    void AnswerPolicy(QTcpSocket& socket);
    void AnswerGameMessage(QTcpSocket& socket, const QByteArray& message);
    void Flood(QTcpSocket& socket, Peer& peer);
    void Forget(QTcpSocket& socket, const Peer& peer);

    RequestLog& m_log;
    const bool m_answerPolicy;
    const Fault m_fault;
    int m_players = 0;
    QTcpServer m_server;
    QTcpServer m_serverV6;
    QTcpServer m_masterPolicyServer;
    QTcpServer m_masterPolicyServerV6;
};
