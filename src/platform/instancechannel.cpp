/*
 * Lets a later start with the same profile folder ask the running client, over a local socket, to
 * come forward. Both sides derive the socket's path through ChannelPath: Listen serves it, while
 * AskToComeForward connects to it and blocks until a reply or the timeout. On the serving side
 * readyRead leads to Answer, which takes one question from ReadChannelQuestion, signals and
 * replies if it is the known one, and disconnects.
 */
#include "platform/instancechannel.h"

#include "platform/folders.h"
#include "platform/messagelines.h"
#include "platform/platformlog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace platform {
namespace {

const QByteArray kComeForward = "come-forward\n";
const QByteArray kCameForward = "came-forward\n";
// A later start asks at once and ends; a peer that has not asked within the time is dropped.
// Starts come one at a time, a few of them at most.
constexpr BoundedLocalServer::Bounds kPeerBounds{.maxPeers = 8, .silentMs = 5000};

// The canonical path gives a symbolic link and its target the same key. It is empty for a missing
// folder, hence the cleaned absolute path there. Sixteen hex digits keep the name short however
// long the path is.
QString ProfileKey(const QString& profileFolder)
{
    const QFileInfo folder(profileFolder);
    const QString path =
        folder.exists() ? folder.canonicalFilePath() : QDir::cleanPath(folder.absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

ChannelQuestion ReadChannelQuestion(QIODevice& peer)
{
    ChannelQuestion question = ChannelQuestion::Other;
    const bool waiting =
        ReadMessageLines(peer, kComeForward.size(), [&question](const QByteArray& line) {
            if (line == kComeForward)
                question = ChannelQuestion::ComeForward;
            // One question a connection.
            return false;
        });
    return waiting ? ChannelQuestion::Pending : question;
}

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent), m_server(QStringLiteral("The channel for later starts"), kPeerBounds, this)
{
    connect(&m_server, &BoundedLocalServer::peerConnected, this, [this](QLocalSocket* socket) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
    });
}

QString InstanceChannel::ChannelPath(const QString& profileFolder)
{
    return UserRuntimePath(ProfileKey(profileFolder));
}

bool InstanceChannel::Listen(const QString& profileFolder)
{
    const QString path = ChannelPath(profileFolder);
    if (m_server.Listen(path))
        return true;
    qCWarning(lcPlatform) << "Later starts cannot reach this client: no channel at" << path
                          << m_server.ErrorString();
    return false;
}

void InstanceChannel::Close()
{
    m_server.Close();
}

void InstanceChannel::Answer(QLocalSocket* socket)
{
    const ChannelQuestion question = ReadChannelQuestion(*socket);
    // The socket stays open, and the next readyRead leads here again.
    if (question == ChannelQuestion::Pending)
        return;
    if (question == ChannelQuestion::ComeForward) {
        // Directly connected slots have run before the reply is written.
        emit comeForwardRequested();
        socket->write(kCameForward);
    }
    // Data still waiting to be written is sent before the socket closes, so the reply is not cut
    // off.
    socket->disconnectFromServer();
}

bool InstanceChannel::AskToComeForward(const QString& profileFolder, int timeoutMs)
{
    // Connecting and waiting draw on one deadline, so a reply arriving in pieces does not restart
    // the timeout.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(ChannelPath(profileFolder));
    if (!socket.waitForConnected(deadline.remainingTime()))
        return false;
    socket.write(kComeForward);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(deadline.remainingTime()))
            return false;
    }
    return socket.readLine() == kCameForward;
}

} // namespace platform
