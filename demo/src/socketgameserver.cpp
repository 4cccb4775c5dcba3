#include "socketgameserver.h"

#include "requestlog.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>

namespace {

const QByteArray PolicyRequest = "<policy-file-request/>";

QByteArray SocketPolicy(quint16 port)
{
    return R"(<?xml version="1.0"?><cross-domain-policy><allow-access-from domain="localhost" )"
           R"(to-ports=")" +
           QByteArray::number(port) + R"("/></cross-domain-policy>)";
}

} // namespace

SocketGameServer::SocketGameServer(RequestLog& log, bool answerPolicy)
    : m_log(log), m_answerPolicy(answerPolicy)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] { Accept(m_server); });
    connect(&m_masterPolicyServer, &QTcpServer::newConnection, this,
            [this] { Accept(m_masterPolicyServer); });
}

bool SocketGameServer::Listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

bool SocketGameServer::ListenForMasterPolicy(quint16 port)
{
    return m_masterPolicyServer.listen(QHostAddress::LocalHost, port);
}

void SocketGameServer::Accept(QTcpServer& server)
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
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
    }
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

void SocketGameServer::Forget(QTcpSocket& socket, const Peer& peer)
{
    if (peer.kind == Kind::Game) {
        --m_players;
        if (!peer.dropped)
            m_log.Write("SOCKET closed");
    }
    socket.deleteLater();
}
