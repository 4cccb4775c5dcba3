#pragma once

#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;
class QTimer;

namespace platform {

// A local socket for this user's other processes that no number of connections can wear
// out: it keeps at most maxPeers at once and closes any further one as it comes, and it
// drops a peer that is not kept (Keep) within silentMs of connecting. Whatever a stuck or
// hostile process does, the client's descriptors and event loop stay bounded.
class BoundedLocalServer : public QObject {
    Q_OBJECT

public:
    struct Bounds {
        int maxPeers = 0;
        int silentMs = 0;
    };

    // name says in the log whose socket it is.
    BoundedLocalServer(const QString& name, Bounds bounds, QObject* parent = nullptr);
    ~BoundedLocalServer() override;

    // Listens at path for this user only. A socket left at path is removed first: only the
    // holder of the lock that goes with the path may listen.
    bool Listen(const QString& path);
    // Stops listening; the peers stay until they go.
    void Close();
    QString ErrorString() const { return m_server.errorString(); }

    // The peer has shown it is one to talk to: it stays for as long as it is connected,
    // however long it is silent then.
    void Keep(QLocalSocket* peer);

signals:
    // A peer within the bound. The server owns it and deletes it once it has disconnected.
    void peerConnected(QLocalSocket* peer);

private:
    void Accept();
    void Admit(QLocalSocket* peer);
    void Refuse(QLocalSocket* peer);
    void Forget(QLocalSocket* peer);

    const QString m_name;
    const Bounds m_bounds;
    QLocalServer m_server;
    // Each peer with the timer that drops it while silent; null once it is kept.
    QHash<QLocalSocket*, QTimer*> m_peers;
    // Connections refused since the last one admitted, said in one line when one is again.
    int m_refused = 0;
};

} // namespace platform
