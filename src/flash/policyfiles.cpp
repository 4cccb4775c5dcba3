#include "flash/policyfiles.h"

#include "flash/flashlog.h"
#include "flash/pinnedrequest.h"
#include "flash/routelog.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

constexpr qint64 kPolicySizeLimit = 64 * 1024;
constexpr int kPolicyTimeoutMs = 10000;
constexpr qint64 kRetryMissingAfterMs = 60000;
constexpr qsizetype kRememberedFiles = 512;

QByteArray BareContentType(const QVariant& header)
{
    return header.toByteArray().split(';').value(0).trimmed().toLower();
}

} // namespace

PolicyFiles::PolicyFiles(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_network(network)
{
}

void PolicyFiles::Read(const QUrl& url, const QHostAddress& address, Done done)
{
    const QString key = url.toString() + u'@' + address.toString();
    const auto known = m_read.constFind(key);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (known != m_read.constEnd() &&
        (known->policy.policy || now - known->readAtMs < kRetryMissingAfterMs)) {
        done(known->policy);
        return;
    }
    QList<Done>& waiting = m_waiting[key];
    waiting.append(std::move(done));
    if (waiting.size() == 1)
        Fetch(key, url, address);
}

void PolicyFiles::Fetch(const QString& key, const QUrl& url, const QHostAddress& address)
{
    // A policy is read where it lies (no redirect): Flash Player did not follow one elsewhere.
    QNetworkReply* reply = m_network.get(flash::PinnedRequest(url, address));
    // The bounds hold for the whole file: one that trickles without end never goes 10 s
    // without data.
    auto cutOff = std::make_shared<QString>();
    const auto cut = [reply, cutOff](const QString& why) {
        *cutOff = why;
        reply->abort();
    };
    QTimer::singleShot(kPolicyTimeoutMs, reply, [cut] {
        cut(QStringLiteral("not read within %1 s").arg(kPolicyTimeoutMs / 1000));
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [cut](qint64 received, qint64) {
        if (received > kPolicySizeLimit)
            cut(QStringLiteral("over %1 bytes").arg(kPolicySizeLimit));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, url, cutOff] {
        reply->deleteLater();
        flash::FetchedPolicy fetched{
            url, BareContentType(reply->header(QNetworkRequest::ContentTypeHeader)), std::nullopt};
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status == 200)
            fetched.policy = flash::ParseCrossDomainPolicy(reply->readAll());
        if (!cutOff->isEmpty())
            qCWarning(lcFlash, "The policy file %s was cut off: %s",
                      qPrintable(flash::LoggedAddress(url)),
                      qPrintable(*cutOff));
        else if (!fetched.policy)
            qCDebug(lcFlash, "No usable policy file at %s (%s, status %d)",
                    qPrintable(flash::LoggedAddress(url)), qPrintable(reply->errorString()), status);
        Finish(key, fetched);
    });
}

void PolicyFiles::Finish(const QString& key, const flash::FetchedPolicy& policy)
{
    if (m_read.size() >= kRememberedFiles)
        m_read.clear();
    m_read.insert(key, {policy, QDateTime::currentMSecsSinceEpoch()});
    for (const Done& done : m_waiting.take(key))
        done(policy);
}
