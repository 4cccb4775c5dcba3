#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

// Hosts a test plays on loopback, which write down what reached them as it arrived: an HTTP/1.1
// host that answers through the test's own handler, and a game port that answers Flash's
// socket policy request.
namespace e2e {

using HeaderPairs = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    quint16 port = 0; // the host's port it came in on
    QByteArray method;
    QByteArray target; // as sent, "/path?query"; the log keeps at most 4 KiB of it
    qsizetype targetLength = 0;
    HeaderPairs headers;
    QByteArray body;

    // The first header of that name, in any case; empty when there is none.
    QByteArray Header(const QByteArray& name) const;
    QByteArray Path() const;
    QUrlQuery Query() const;
    // The names of the cookies the Cookie header carried.
    QList<QByteArray> CookieNames() const;
    // The request line, the headers of those names and the start of the body, short enough
    // for a failure message.
    QString Describe(const QList<QByteArray>& shownHeaders = {"Cookie"}) const;
};

struct HttpAnswer {
    int status = 200;
    QByteArray contentType = "text/plain";
    HeaderPairs headers;
    QByteArray body;
};

class HttpHost : public QObject {
public:
    // The answer to a request; nothing when the handler keeps the connection to answer in its
    // own time (it then owns what comes on it).
    using Handler = std::function<std::optional<HttpAnswer>(const HttpRequest&, QTcpSocket&)>;

    explicit HttpHost(Handler handler);
    ~HttpHost() override;

    // Listens on a free port of 127.0.0.1, and on the same port of ::1 as well when asked and
    // the machine lets it (ListensOnIpv6() tells); the port, 0 when there was none.
    quint16 Listen(bool alsoIpv6 = false);
    bool ListensOnIpv6() const { return m_ipv6; }
    const QList<HttpRequest>& Requests() const { return m_requests; }
    // The requests from index `from` on, described one after the other.
    QString Describe(qsizetype from = 0, const QList<QByteArray>& shownHeaders = {"Cookie"}) const;

    // The status line and headers of an answer whose body follows in the handler's own time.
    static QByteArray Head(int status, const QByteArray& contentType, qint64 length,
                           const HeaderPairs& headers = {});

private:
    struct Connection {
        QByteArray buffer;
        std::optional<HttpRequest> waiting; // head read, body still coming
        qint64 bodyLength = 0;
        bool handedOver = false;
    };

    void Accept(QTcpServer& server);
    void Read(QTcpSocket& socket);

    Handler m_handler;
    QList<std::shared_ptr<QTcpServer>> m_servers;
    QHash<QTcpSocket*, Connection> m_connections;
    QList<HttpRequest> m_requests;
    bool m_ipv6 = false;
};

// A game server's port: it answers <policy-file-request/> with its policy (after a delay when
// told), and greets every other connection once the first bytes came, writing down what it
// was sent.
class SocketHost : public QObject {
public:
    // "%PORT%" in the policy stands for the port the host listens on.
    explicit SocketHost(const QByteArray& policy, int policyDelayMs = 0);

    quint16 Listen();
    quint16 Port() const { return m_server.serverPort(); }
    int PolicyRequests() const { return m_policyRequests; }
    // Policy requests whose delay has run out, answered unless the asker had gone.
    int PolicyAnswers() const { return m_policyAnswers; }
    int GameConnections() const { return m_gameConnections; }
    qint64 GameBytes() const { return m_gameBytes; }
    // The first 64 KiB of what game connections sent, in arrival order.
    QByteArray GameData() const { return m_gameData; }

private:
    void Read(QTcpSocket& socket);

    QTcpServer m_server;
    QByteArray m_policy;
    int m_policyDelayMs = 0;
    int m_policyRequests = 0;
    int m_policyAnswers = 0;
    int m_gameConnections = 0;
    qint64 m_gameBytes = 0;
    QByteArray m_gameData;
};

} // namespace e2e
