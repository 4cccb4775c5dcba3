#include "flash/socketbridge.h"

#include "flash/addressreach.h"
#include "flash/flashaccessrules.h"
#include "flash/flashlog.h"
#include "flash/networkroute.h"
#include "flash/sites.h"
#include "flash/socketrelay.h"

#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

namespace {

// Sockets: a frame's origin, and all together.
constexpr flash::ShareLimits kSocketLimits{8, 32};
// What a movie may send before its socket is granted: a game's first message, not a flood.
constexpr qsizetype kEarlyBytes = 64 * 1024;

} // namespace

SocketBridge::SocketBridge(NetworkRoute& route, QObject* parent)
    : QObject(parent), m_route(route),
      m_server(QStringLiteral("vesk"), QWebSocketServer::NonSecureMode),
      m_sockets(std::make_shared<flash::FairShares>(kSocketLimits)),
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
    QList<QUrl> rights = m_route.RightsOf(pageOrigin);
    if (movie.isValid() && flash::IsSameSite(pageOrigin, movie))
        rights.append(movie);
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
        flash::ResolveReach(pageOrigin, host, this, [=, this](const flash::Reach& reach) {
            if (!reach.address) {
                oneDone();
                return;
            }
            m_policies.Read(*reach.address, flash::kSocketPolicyPort, [=, this](const auto& master) {
                QJsonArray ports;
                for (const flash::PortRange& range : flash::OfferablePorts(master, rights))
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
        m_sockets->SetTopOrigin(m_route.TopOrigin());
        auto hold = std::make_shared<flash::ShareHold>(m_sockets, page);
        if (!hold->Grow(1)) {
            Refuse(client, host, quint16(port), QStringLiteral("too many open sockets"));
            continue;
        }
        connect(client, &QObject::destroyed, this, [hold] { hold->Release(); });
        Decide(client, host, quint16(port));
    }
}

void SocketBridge::Decide(QWebSocket* client, const QString& host, quint16 port)
{
    // What the movie sends before the server is reached waits for it, up to a bound.
    auto early = std::make_shared<QByteArray>();
    const QPointer<QWebSocket> alive(client);
    const QMetaObject::Connection buffering = connect(
        client, &QWebSocket::binaryMessageReceived, client,
        [=, this](const QByteArray& message) {
            if (early->size() + message.size() > kEarlyBytes) {
                early->clear();
                Refuse(client, host, port,
                       QStringLiteral("more than %1 bytes sent before the socket was granted")
                           .arg(kEarlyBytes));
                return;
            }
            early->append(message);
        });
    const QUrl page(client->origin());
    flash::ResolveReach(page, host, this, [=, this](const flash::Reach& reach) {
        if (!alive)
            return;
        if (!reach.address) {
            Refuse(client, host, port, reach.refusal);
            return;
        }
        const QHostAddress address = *reach.address;
        m_policies.Read(address, flash::kSocketPolicyPort, [=, this](const auto& master) {
            const auto decideWith = [=, this](const std::optional<flash::CrossDomainPolicy>& own) {
                if (!alive || client->state() != QAbstractSocket::ConnectedState)
                    return;
                const flash::AccessDecision decision =
                    flash::DecideSocketAccess(m_route.RightsOf(page), host, port, master, own);
                if (!decision.allowed) {
                    Refuse(client, host, port, decision.rule);
                    return;
                }
                disconnect(buffering);
                new SocketRelay(*client, host, address, port, *early);
            };
            const flash::AccessDecision byMaster =
                flash::DecideSocketAccess(m_route.RightsOf(page), host, port, master, std::nullopt);
            const bool masterOnly =
                master && (master->metaPolicy == flash::MetaPolicy::MasterOnly ||
                           master->metaPolicy == flash::MetaPolicy::None);
            if (byMaster.allowed || masterOnly)
                decideWith(std::nullopt);
            else
                m_policies.Read(address, port, decideWith);
        });
    });
}

void SocketBridge::Refuse(QWebSocket* client, const QString& host, quint16 port,
                          const QString& rule)
{
    const QString page = flash::OriginKey(QUrl(client->origin()));
    m_route.Log().Warn(page, QStringLiteral("Refused a Flash socket of %1 to %2:%3: %4")
                                 .arg(page, host.left(200))
                                 .arg(port)
                                 .arg(rule));
    client->close(QWebSocketProtocol::CloseCodePolicyViolated);
}
