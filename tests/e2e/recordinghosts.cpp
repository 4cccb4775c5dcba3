#include "recordinghosts.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace e2e {

namespace {

// A request head larger than this is no request the tests make (their longest address is a
// path 24,000 folders deep).
constexpr qsizetype kMaxHead = 1024 * 1024;
constexpr qsizetype kKeptTarget = 4096;
constexpr qsizetype kKeptBody = 64 * 1024;
constexpr qsizetype kKeptGameData = 64 * 1024;

const QByteArray kPolicyRequest = QByteArrayLiteral("<policy-file-request/>") + '\0';

QByteArray ReasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    default:
        return "Status";
    }
}

std::optional<HttpRequest> ParseHead(const QByteArray& head, quint16 port, qint64& bodyLength)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    if (start.size() != 3)
        return std::nullopt;
    HttpRequest request;
    request.port = port;
    request.method = start[0];
    request.target = start[1];
    request.targetLength = start[1].size();
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    bodyLength = request.Header("Content-Length").toLongLong();
    return request;
}

} // namespace

QByteArray HttpRequest::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray HttpRequest::Path() const
{
    const qsizetype question = target.indexOf('?');
    return question < 0 ? target : target.left(question);
}

QUrlQuery HttpRequest::Query() const
{
    const qsizetype question = target.indexOf('?');
    return question < 0 ? QUrlQuery() : QUrlQuery(QString::fromLatin1(target.mid(question + 1)));
}

QList<QByteArray> HttpRequest::CookieNames() const
{
    QList<QByteArray> names;
    for (const auto& [key, value] : headers) {
        if (key.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& pair : value.split(';'))
            names << pair.trimmed().split('=').value(0);
    }
    return names;
}

QString HttpRequest::Describe(const QList<QByteArray>& shownHeaders) const
{
    QString text = QString::fromLatin1(method + ' ' + target.left(100));
    if (targetLength > 100)
        text += QStringLiteral("... (%1 bytes)").arg(targetLength);
    for (const auto& [name, value] : headers) {
        const bool shown =
            std::any_of(shownHeaders.begin(), shownHeaders.end(), [&](const QByteArray& wanted) {
                return wanted.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (shown)
            text += QStringLiteral(" [%1: %2]")
                        .arg(QString::fromLatin1(name), QString::fromLatin1(value.left(100)));
    }
    if (!body.isEmpty())
        text += QStringLiteral(" [body: %1]").arg(QString::fromLatin1(body.left(60)));
    return text;
}

HttpHost::HttpHost(Handler handler) : m_handler(std::move(handler)) {}

HttpHost::~HttpHost()
{
    // The connections go before the handler's state: a handler streaming an answer keeps
    // timers and lambdas on its socket.
    for (QTcpSocket* socket : m_connections.keys()) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

quint16 HttpHost::Listen(bool alsoIpv6)
{
    auto v4 = std::make_shared<QTcpServer>();
    if (!v4->listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = v4->serverPort();
    QList<std::shared_ptr<QTcpServer>> servers{v4};
    if (alsoIpv6) {
        auto v6 = std::make_shared<QTcpServer>();
        if (v6->listen(QHostAddress::LocalHostIPv6, port)) {
            servers << v6;
            m_ipv6 = true;
        }
    }
    for (const auto& server : servers) {
        connect(server.get(), &QTcpServer::newConnection, this,
                [this, raw = server.get()] { Accept(*raw); });
        m_servers << server;
    }
    return port;
}

void HttpHost::Accept(QTcpServer& server)
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        // The host deletes its connections itself, also those a handler took over.
        socket->setParent(nullptr);
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(*socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpHost::Read(QTcpSocket& socket)
{
    const auto found = m_connections.find(&socket);
    if (found == m_connections.end())
        return;
    Connection& connection = *found;
    if (connection.handedOver)
        return;
    connection.buffer += socket.readAll();
    for (;;) {
        if (!connection.waiting) {
            const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (connection.buffer.size() > kMaxHead)
                    socket.abort();
                return;
            }
            connection.waiting =
                ParseHead(connection.buffer.left(end), socket.localPort(), connection.bodyLength);
            connection.buffer.remove(0, end + 4);
            if (!connection.waiting) {
                socket.abort();
                return;
            }
        }
        if (connection.buffer.size() < connection.bodyLength)
            return;
        HttpRequest request = *std::exchange(connection.waiting, std::nullopt);
        request.body = connection.buffer.left(connection.bodyLength);
        connection.buffer.remove(0, connection.bodyLength);
        HttpRequest kept = request;
        kept.target.truncate(kKeptTarget);
        kept.body.truncate(kKeptBody);
        m_requests.append(kept);
        const std::optional<HttpAnswer> answer = m_handler(request, socket);
        if (!answer) {
            connection.handedOver = true;
            return;
        }
        socket.write(
            Head(answer->status, answer->contentType, answer->body.size(), answer->headers) +
            answer->body);
    }
}

QString HttpHost::Describe(qsizetype from, const QList<QByteArray>& shownHeaders) const
{
    QStringList lines;
    for (qsizetype i = from; i < m_requests.size(); ++i)
        lines << m_requests[i].Describe(shownHeaders);
    return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.join(QLatin1String("; "));
}

QByteArray HttpHost::Head(int status, const QByteArray& contentType, qint64 length,
                          const HeaderPairs& headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonOf(status) +
                      "\r\nContent-Type: " + contentType +
                      "\r\nContent-Length: " + QByteArray::number(length) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    return head + "\r\n";
}

SocketHost::SocketHost(const QByteArray& policy, int policyDelayMs)
    : m_policy(policy), m_policyDelayMs(policyDelayMs)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(*socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

quint16 SocketHost::Listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0) ? m_server.serverPort() : 0;
}

void SocketHost::Read(QTcpSocket& socket)
{
    const QString kind = socket.property("kind").toString();
    if (kind == u"game") {
        const QByteArray bytes = socket.readAll();
        m_gameBytes += bytes.size();
        m_gameData += bytes.left(kKeptGameData - m_gameData.size());
        return;
    }
    if (kind == u"policy")
        return;
    // Undecided: the first bytes tell a policy request from a game's.
    QByteArray first = socket.property("first").toByteArray() + socket.readAll();
    if (first.size() < kPolicyRequest.size() && kPolicyRequest.startsWith(first)) {
        socket.setProperty("first", first);
        return;
    }
    if (first.startsWith(kPolicyRequest)) {
        socket.setProperty("kind", QStringLiteral("policy"));
        ++m_policyRequests;
        // Counted as answered once its time came, also when the asker no longer waited.
        QTimer::singleShot(m_policyDelayMs, this, [this, socket = QPointer<QTcpSocket>(&socket)] {
            ++m_policyAnswers;
            if (!socket)
                return;
            socket->write(QByteArray(m_policy).replace("%PORT%", QByteArray::number(Port())) +
                          '\0');
            socket->disconnectFromHost();
        });
        return;
    }
    socket.setProperty("kind", QStringLiteral("game"));
    ++m_gameConnections;
    m_gameBytes += first.size();
    m_gameData += first.left(kKeptGameData - m_gameData.size());
    socket.write("WELCOME\n");
}

} // namespace e2e
