#include "socketgameserver.h"

#include "requestlog.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>

namespace {

const QByteArray PolicyRequest = "<policy-file-request/>";
constexpr qint64 kFloodChunk = 64 * 1024;
// Enough queued to keep a fast reader busy; the flood goes only as fast as it is taken.
constexpr qint64 kFloodQueued = 256 * 1024;

QByteArray SocketPolicy(quint16 port)
{
    return R"(<?xml version="1.0"?><cross-domain-policy><allow-access-from domain="localhost" )"
           R"(to-ports=")" +
           QByteArray::number(port) + R"("/></cross-domain-policy>)";
}

} // namespace

SocketGameServer::SocketGameServer(RequestLog& log, bool answerPolicy, Fault fault)
    : m_log(log), m_answerPolicy(answerPolicy), m_fault(fault)
{
    for (QTcpServer* server : {&m_server, &m_serverV6, &m_masterPolicyServer,
                               &m_masterPolicyServerV6})
        connect(server, &QTcpServer::newConnection, this, [this, server] { Accept(*server); });
}

// The game names its server "localhost", which a client may reach on either loopback; a
// machine without the IPv6 one is served on 127.0.0.1 alone.
bool SocketGameServer::Listen(quint16 port)
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    m_serverV6.listen(QHostAddress::LocalHostIPv6, m_server.serverPort());
    return true;
}

bool SocketGameServer::ListenForMasterPolicy(quint16 port)
{
    if (!m_masterPolicyServer.listen(QHostAddress::LocalHost, port))
        return false;
    m_masterPolicyServerV6.listen(QHostAddress::LocalHostIPv6, port);
    return true;
}

void SocketGameServer::Accept(QTcpServer& server)
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        if (m_fault == Fault::StalledSocket) {
            m_log.Write("SOCKET stalled");
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        auto peer = std::make_shared<Peer>();
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket, peer] { Read(*socket, *peer); });
        // Queued: an abort while reading emits at once, and the reading must not lose its peer.
        connect(
            socket, &QTcpSocket::disconnected, this,
            [this, socket, peer] { Forget(*socket, *peer); }, Qt::QueuedConnection);
    }
}

void SocketGameServer::Read(QTcpSocket& socket, Peer& peer)
{
    const std::optional<QList<QByteArray>> messages = peer.frames.Take(socket.readAll());
    if (!messages) {
        m_log.Write("SOCKET dropped: a message over " + QString::number(MessageFrames::MaxMessage) +
                    " bytes");
        peer.dropped = true;
        socket.abort();
        return;
    }
    for (const QByteArray& message : *messages) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            return;
        Take(socket, peer, message);
    }
}

// The first message tells a policy request from a game connection.
void SocketGameServer::Take(QTcpSocket& socket, Peer& peer, const QByteArray& message)
{
    if (peer.kind == Kind::Unknown && message == PolicyRequest) {
        peer.kind = Kind::Policy;
        AnswerPolicy(socket);
        return;
    }
    if (peer.kind == Kind::Unknown) {
        peer.kind = Kind::Game;
        ++m_players;
        m_log.Write("SOCKET open");
        if (m_fault == Fault::FloodingSocket)
            Flood(socket, peer);
    }
    if (peer.flooded < 0)
        AnswerGameMessage(socket, message);
}

void SocketGameServer::AnswerPolicy(QTcpSocket& socket)
{
    if (m_answerPolicy) {
        m_log.Write("SOCKET policy sent");
        socket.write(SocketPolicy(Port()) + '\0');
    } else {
        m_log.Write("SOCKET policy withheld");
    }
    socket.disconnectFromHost();
}

void SocketGameServer::AnswerGameMessage(QTcpSocket& socket, const QByteArray& message)
{
    static const QRegularExpression heartbeat(R"re(^\s*<heartbeat\s+n="(\d{1,9})"\s*/>\s*$)re");
    const QRegularExpressionMatch match = heartbeat.match(QString::fromUtf8(message));
    if (!match.hasMatch()) {
        m_log.Write("SOCKET unknown message of " + QString::number(message.size()) + " bytes");
        return;
    }
    m_log.Write("HEARTBEAT " + match.captured(1) + " players=" + QString::number(m_players));
    socket.write(R"(<online players=")" + QByteArray::number(m_players) + R"("/>)" + '\0');
}

void SocketGameServer::Flood(QTcpSocket& socket, Peer& peer)
{
    m_log.Write("SOCKET flooding");
    peer.flooded = 0;
    const auto fill = [&socket] {
        while (socket.state() == QAbstractSocket::ConnectedState &&
               socket.bytesToWrite() < kFloodQueued)
            socket.write(QByteArray(kFloodChunk, 'x'));
    };
    connect(&socket, &QTcpSocket::bytesWritten, this, [&peer, fill](qint64 written) {
        peer.flooded += written;
        fill();
    });
    fill();
}

void SocketGameServer::Forget(QTcpSocket& socket, const Peer& peer)
{
    if (peer.flooded >= 0)
        m_log.Write("SOCKET flood ended: " + QString::number(peer.flooded) + " bytes taken");
    if (peer.kind == Kind::Game) {
        --m_players;
        if (!peer.dropped)
            m_log.Write("SOCKET closed");
    }
    socket.deleteLater();
}
