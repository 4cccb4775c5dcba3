#include "platform/boundedlocalserver.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using platform::BoundedLocalServer;

namespace {

// A server at a path of the test's own, with the peers it has handed out.
class Server {
public:
    explicit Server(BoundedLocalServer::Bounds bounds)
        : m_server(QStringLiteral("The test's socket"), bounds)
    {
        QObject::connect(&m_server, &BoundedLocalServer::peerConnected, &m_server,
                         [this](QLocalSocket* peer) { m_peers.emplace_back(peer); });
        m_listening = m_server.Listen(m_dir.filePath(QStringLiteral("socket")));
    }
    bool IsListening() const { return m_listening; }
    BoundedLocalServer& Get() { return m_server; }
    const std::vector<QPointer<QLocalSocket>>& Peers() const { return m_peers; }

    std::unique_ptr<QLocalSocket> Connect()
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_dir.filePath(QStringLiteral("socket")));
        return socket;
    }

private:
    QTemporaryDir m_dir;
    BoundedLocalServer m_server;
    bool m_listening = false;
    std::vector<QPointer<QLocalSocket>> m_peers;
};

using Sockets = std::vector<std::unique_ptr<QLocalSocket>>;

int CountInState(const Sockets& sockets, QLocalSocket::LocalSocketState state)
{
    return int(std::count_if(sockets.begin(), sockets.end(),
                             [state](const auto& socket) { return socket->state() == state; }));
}

} // namespace

class tst_BoundedLocalServer : public QObject {
    Q_OBJECT

private slots:
    void keepsNoMoreThanItsBound();
    void dropsSilentPeersAndKeepsTheKeptOnes();
};

// Connections beyond the bound are closed as they come; a place that frees up is taken again,
// and a peer that goes is deleted.
void tst_BoundedLocalServer::keepsNoMoreThanItsBound()
{
    Server server({.maxPeers = 4, .silentMs = 60000});
    QVERIFY(server.IsListening());
    Sockets clients;
    for (int i = 0; i < 40; ++i)
        clients.push_back(server.Connect());
    QTRY_COMPARE(CountInState(clients, QLocalSocket::UnconnectedState), 36);
    QCOMPARE(CountInState(clients, QLocalSocket::ConnectedState), 4);
    QCOMPARE(server.Peers().size(), 4u);

    const auto kept = std::find_if(clients.begin(), clients.end(), [](const auto& socket) {
        return socket->state() == QLocalSocket::ConnectedState;
    });
    (*kept)->disconnectFromServer();
    QTRY_VERIFY(std::any_of(server.Peers().begin(), server.Peers().end(),
                            [](const QPointer<QLocalSocket>& peer) { return peer.isNull(); }));

    Sockets later;
    later.push_back(server.Connect());
    later.push_back(server.Connect());
    QTRY_COMPARE(CountInState(later, QLocalSocket::UnconnectedState), 1);
    QCOMPARE(CountInState(later, QLocalSocket::ConnectedState), 1);
    QCOMPARE(server.Peers().size(), 5u);
}

// A peer not kept is dropped after the silent time; a kept one stays, however long it is silent.
void tst_BoundedLocalServer::dropsSilentPeersAndKeepsTheKeptOnes()
{
    Server server({.maxPeers = 8, .silentMs = 200});
    QVERIFY(server.IsListening());
    Sockets clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(server.Connect());
    QTRY_COMPARE(server.Peers().size(), 3u);
    server.Get().Keep(server.Peers().front());

    QTRY_COMPARE(CountInState(clients, QLocalSocket::UnconnectedState), 2);
    // One more silent peer, come after the others had gone: the kept one outlasts it as well.
    Sockets later;
    later.push_back(server.Connect());
    QTRY_COMPARE(CountInState(later, QLocalSocket::UnconnectedState), 1);
    QCOMPARE(CountInState(clients, QLocalSocket::ConnectedState), 1);
    QVERIFY(!server.Peers().front().isNull());
    QTRY_VERIFY(std::all_of(server.Peers().begin() + 1, server.Peers().end(),
                            [](const QPointer<QLocalSocket>& peer) { return peer.isNull(); }));
}

QTEST_GUILESS_MAIN(tst_BoundedLocalServer)
#include "tst_boundedlocalserver.moc"
