#include "flash/socketbridge.h"

#include "flash/addressreach.h"
#include "flash/flashaccessrules.h"
#include "flash/flashlog.h"
#include "flash/networkroute.h"
#include "flash/socketrelay.h"

#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

namespace {

constexpr int kSocketsPerPage = 8;
constexpr int kSocketsInAll = 32;
constexpr qsizetype kLoggedRefusals = 1024;

QUrl HostAddress(const QString& host)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    return url;
}

} // namespace

SocketBridge::SocketBridge(NetworkRoute& route, QObject* parent)
    : QObject(parent), m_route(route),
      m_server(QStringLiteral("vesk"), QWebSocketServer::NonSecureMode),
      m_secret(QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
               QByteArray::number(QRandomGenerator::system()->generate64(), 16))
{
    if (!m_server.listen(QHostAddress::LocalHost))
        qCWarning(lcFlash, "Flash movies get no sockets: %s", qPrintable(m_server.errorString()));
    connect(&m_server, &QWebSocketServer::newConnection, this, &SocketBridge::Accept);
}

QString SocketBridge::ProxyUrlBefore(const QString& host) const
{
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server.serverPort());
    url.setPath(u'/' + QString::fromLatin1(m_secret));
    url.setQuery(QUrlQuery{{QStringLiteral("host"), host}});
    return url.toString(QUrl::FullyEncoded) + QStringLiteral("&port=");
}

void SocketBridge::Offer(const QUrl& pageOrigin, const QUrl& movie, Offered offered)
{
    QList<QUrl> movies = m_route.MoviesOf(pageOrigin);
    if (movie.isValid() && !movie.host().isEmpty())
        movies.append(movie);
    QStringList hosts{pageOrigin.host()};
    if (!movie.host().isEmpty() && !hosts.contains(movie.host()))
        hosts.append(movie.host());
    if (!m_server.isListening() || pageOrigin.host().isEmpty()) {
        offered({});
        return;
    }
    auto endpoints = std::make_shared<QJsonArray>();
    auto remaining = std::make_shared<qsizetype>(hosts.size());
    const auto oneDone = [endpoints, remaining, offered] {
        if (--*remaining == 0)
            offered(*endpoints);
    };
    for (const QString& host : hosts) {
        flash::CheckReach(pageOrigin, HostAddress(host), this, [=, this](const QString& refusal) {
            if (!refusal.isEmpty()) {
                oneDone();
                return;
            }
            m_policies.Read(host, flash::kSocketPolicyPort, [=, this](const auto& master) {
                QJsonArray ports;
                for (const flash::PortRange& range : flash::OfferablePorts(master, movies))
                    ports.append(QJsonArray{range.first, range.last});
                if (!ports.isEmpty())
                    endpoints->append(
                        QJsonObject{{QStringLiteral("host"), host},
                                    {QStringLiteral("ports"), ports},
                                    {QStringLiteral("proxyUrlBeforePort"), ProxyUrlBefore(host)}});
                oneDone();
            });
        });
    }
}

void SocketBridge::Accept()
{
    while (QWebSocket* client = m_server.nextPendingConnection()) {
        client->setParent(this);
        connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
        const QUrl address = client->requestUrl();
        const QUrlQuery query(address);
        const QString host = query.queryItemValue(QStringLiteral("host"));
        const uint port = query.queryItemValue(QStringLiteral("port")).toUInt();
        const QString page = flash::OriginKey(QUrl(client->origin()));
        if (address.path() != u'/' + QString::fromLatin1(m_secret) || host.isEmpty() || port == 0 ||
            port > 65535) {
            client->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        if (m_open.value(page) >= kSocketsPerPage || m_openTotal >= kSocketsInAll) {
            Refuse(client, host, quint16(port), QStringLiteral("too many open sockets"));
            continue;
        }
        ++m_open[page];
        ++m_openTotal;
        connect(client, &QObject::destroyed, this, [this, page] {
            if (--m_open[page] <= 0)
                m_open.remove(page);
            --m_openTotal;
        });
        Decide(client, host, quint16(port));
    }
}

void SocketBridge::Decide(QWebSocket* client, const QString& host, quint16 port)
{
    // What the movie sends before the server is reached waits for it.
    auto early = std::make_shared<QByteArray>();
    const QMetaObject::Connection buffering =
        connect(client, &QWebSocket::binaryMessageReceived, client,
                [early](const QByteArray& message) { early->append(message); });
    const QUrl page(client->origin());
    const QPointer<QWebSocket> alive(client);
    flash::CheckReach(page, HostAddress(host), this, [=, this](const QString& refusal) {
        if (!alive)
            return;
        if (!refusal.isEmpty()) {
            Refuse(client, host, port, refusal);
            return;
        }
        m_policies.Read(host, flash::kSocketPolicyPort, [=, this](const auto& master) {
            const auto decideWith = [=, this](const std::optional<flash::CrossDomainPolicy>& own) {
                if (!alive)
                    return;
                const flash::AccessDecision decision =
                    flash::DecideSocketAccess(m_route.MoviesOf(page), host, port, master, own);
                if (!decision.allowed) {
                    Refuse(client, host, port, decision.rule);
                    return;
                }
                disconnect(buffering);
                new SocketRelay(*client, host, port, *early);
            };
            const flash::AccessDecision byMaster =
                flash::DecideSocketAccess(m_route.MoviesOf(page), host, port, master, std::nullopt);
            const bool masterOnly =
                master && (master->metaPolicy == flash::MetaPolicy::MasterOnly ||
                           master->metaPolicy == flash::MetaPolicy::None);
            if (byMaster.allowed || masterOnly)
                decideWith(std::nullopt);
            else
                m_policies.Read(host, port, decideWith);
        });
    });
}

void SocketBridge::Refuse(QWebSocket* client, const QString& host, quint16 port,
                          const QString& rule)
{
    const QString said =
        client->origin() + u'\n' + host + u':' + QString::number(port) + u'\n' + rule;
    if (m_logged.size() >= kLoggedRefusals)
        m_logged.clear();
    if (!m_logged.contains(said)) {
        m_logged.insert(said);
        qCWarning(lcFlash, "Refused a Flash socket of %s to %s:%u: %s",
                  qPrintable(client->origin()), qPrintable(host), port, qPrintable(rule));
    }
    client->close(QWebSocketProtocol::CloseCodePolicyViolated);
}
