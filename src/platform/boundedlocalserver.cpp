/*
 * Accepts local connections up to a fixed number and gives each a timer that aborts it unless Keep
 * comes first. m_peers ties the steps together: Admit enters a peer with its timer, Keep deletes
 * the timer, and Forget removes the entry on disconnection, which frees a place. A timed-out peer
 * leaves by that same disconnected signal.
 */
#include "platform/boundedlocalserver.h"

#include "platform/platformlog.h"

#include <QLocalSocket>
#include <QTimer>

namespace platform {

BoundedLocalServer::BoundedLocalServer(const QString& name, Bounds bounds, QObject* parent)
    : QObject(parent), m_name(name), m_bounds(bounds), m_server(this)
{
    // The option is applied when the socket is created, so it has to be set before Listen.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &BoundedLocalServer::Accept);
}

BoundedLocalServer::~BoundedLocalServer()
{
    // The peers go with the listening socket, after the table of them: a peer that closes
    // then must no longer find its way here.
    for (QLocalSocket* peer : m_peers.keys())
        peer->disconnect(this);
}

bool BoundedLocalServer::Listen(const QString& path)
{
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void BoundedLocalServer::Close()
{
    m_server.close();
}

void BoundedLocalServer::Keep(QLocalSocket* peer)
{
    const auto it = m_peers.find(peer);
    // Nothing to do for a peer that has gone or was kept before, so Keep may be called repeatedly.
    if (it == m_peers.end() || it.value() == nullptr)
        return;
    delete it.value();
    it.value() = nullptr;
}

void BoundedLocalServer::Accept()
{
    while (QLocalSocket* peer = m_server.nextPendingConnection()) {
        if (m_peers.size() < m_bounds.maxPeers)
            Admit(peer);
        else
            Refuse(peer);
    }
}

void BoundedLocalServer::Admit(QLocalSocket* peer)
{
    if (const int refused = std::exchange(m_refused, 0); refused > 0)
        qCWarning(lcPlatform, "%s refused %d connections while it had %d peers already",
                  qPrintable(m_name), refused, m_bounds.maxPeers);
    auto* silence = new QTimer(peer);
    silence->setSingleShot(true);
    silence->callOnTimeout(peer, &QLocalSocket::abort);
    silence->start(m_bounds.silentMs);
    // Entered before peerConnected is emitted, so that a receiver can call Keep straight from its
    // slot.
    m_peers.insert(peer, silence);
    connect(peer, &QLocalSocket::disconnected, this, [this, peer] { Forget(peer); });
    emit peerConnected(peer);
}

void BoundedLocalServer::Refuse(QLocalSocket* peer)
{
    // Only the first refusal in a run is logged here; the rest are counted, and Admit reports the
    // total.
    if (m_refused++ == 0)
        qCWarning(lcPlatform, "%s has %d peers, as many as it keeps; it refuses more",
                  qPrintable(m_name), m_bounds.maxPeers);
    peer->abort();
    peer->deleteLater();
}

void BoundedLocalServer::Forget(QLocalSocket* peer)
{
    // Deleted later, because this runs inside the socket's own signal.
    if (m_peers.remove(peer))
        peer->deleteLater();
}

} // namespace platform
