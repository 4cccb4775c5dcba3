#include "flash/socketpolicies.h"

#include "flash/flashlog.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qint64 kPolicySizeLimit = 64 * 1024;
// Flash Player waited three seconds for a socket policy.
constexpr int kPolicyTimeoutMs = 3000;
constexpr qint64 kRetryMissingAfterMs = 60000;
constexpr qsizetype kRememberedPolicies = 256;

} // namespace

SocketPolicies::SocketPolicies(QObject* parent) : QObject(parent) {}

void SocketPolicies::Read(const QHostAddress& address, quint16 port, Done done)
{
    const QString shown = address.protocol() == QAbstractSocket::IPv6Protocol
                              ? u'[' + address.toString() + u']'
                              : address.toString();
    const QString key = shown + u':' + QString::number(port);
    const auto known = m_read.constFind(key);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (known != m_read.constEnd() &&
        (known->policy || now - known->readAtMs < kRetryMissingAfterMs)) {
        done(known->policy);
        return;
    }
    QList<Done>& waiting = m_waiting[key];
    waiting.append(std::move(done));
    if (waiting.size() == 1)
        Fetch(key, address, port);
}

void SocketPolicies::Fetch(const QString& key, const QHostAddress& address, quint16 port)
{
    auto* socket = new QTcpSocket(this);
    auto* timeout = new QTimer(socket);
    auto received = std::make_shared<QByteArray>();
    // cutOff names the bound that ended the read, if one did.
    const auto finish = [this, key, socket, received](const QString& cutOff) {
        if (socket->property("finished").toBool())
            return;
        socket->setProperty("finished", true);
        received->append(socket->readAll());
        const qsizetype end = received->indexOf('\0');
        std::optional<flash::CrossDomainPolicy> policy;
        if (end >= 0 || socket->state() != QAbstractSocket::ConnectedState)
            policy =
                flash::ParseCrossDomainPolicy(received->left(end >= 0 ? end : received->size()));
        socket->abort();
        socket->deleteLater();
        if (!policy && !cutOff.isEmpty())
            qCWarning(lcFlash, "The socket policy of %s was cut off: %s", qPrintable(key),
                      qPrintable(cutOff));
        Finish(key, policy);
    };
    const auto ended = [finish] { finish({}); };
    connect(socket, &QTcpSocket::connected, socket,
            [socket] { socket->write(QByteArrayLiteral("<policy-file-request/>") + '\0'); });
    connect(socket, &QTcpSocket::readyRead, socket, [socket, received, finish] {
        received->append(socket->readAll());
        if (received->contains('\0'))
            finish({});
        else if (received->size() > kPolicySizeLimit)
            finish(QStringLiteral("over %1 bytes").arg(kPolicySizeLimit));
    });
    connect(socket, &QTcpSocket::disconnected, socket, ended);
    connect(socket, &QTcpSocket::errorOccurred, socket, ended);
    connect(timeout, &QTimer::timeout, socket, [finish] {
        finish(QStringLiteral("no answer within %1 s").arg(kPolicyTimeoutMs / 1000));
    });
    timeout->start(kPolicyTimeoutMs);
    socket->connectToHost(address, port);
}

void SocketPolicies::Finish(const QString& key,
                            const std::optional<flash::CrossDomainPolicy>& policy)
{
    if (!policy)
        qCDebug(lcFlash, "No socket policy from %s", qPrintable(key));
    if (m_read.size() >= kRememberedPolicies)
        m_read.clear();
    m_read.insert(key, {policy, QDateTime::currentMSecsSinceEpoch()});
    for (const Done& done : m_waiting.take(key))
        done(policy);
}
