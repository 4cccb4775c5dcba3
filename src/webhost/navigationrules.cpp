/*
 * Stateless tests on addresses: they tell a game page from others, read the server out of a query
 * and decide where a new window goes. WhereNewWindowOpens asks IsWebAddress first, so the host
 * comparison behind it sees only http and https addresses that have a host.
 */
#include "webhost/navigationrules.h"

#include "base/texttable.h"

namespace webhost {

bool IsGamePageAddress(const QString& address)
{
    return address.contains(QLatin1String("game.php"), Qt::CaseSensitive);
}

std::optional<QString> ServerFromAddress(const QString& address)
{
    static const QLatin1String kKey("serverid=");
    const qsizetype keyAt = address.indexOf(kKey, 0, Qt::CaseSensitive);
    if (keyAt < 0)
        return std::nullopt;
    const qsizetype valueAt = keyAt + kKey.size();
    const qsizetype end = address.indexOf(u'&', valueAt);
    // A length of -1 takes the rest when no "&" follows. "?serverid=S12&x=1" gives "S12" here and
    // "12" below; an empty value gives an empty string, not nullopt.
    QString server = address.mid(valueAt, end < 0 ? -1 : end - valueAt);
    server.remove(QChar(u's'), Qt::CaseInsensitive);
    return server;
}

QString ServerTitle(const QString& server)
{
    return QStringLiteral("%1【%2】区").arg(TextAppTitle, server);
}

namespace {

// Host names compare without letter case and without the dot that may end a full name.
QString HostName(const QUrl& address)
{
    QString host = address.host().toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    return host;
}

bool IsOnPlatformHost(const QUrl& address, const QUrl& landingPage)
{
    const QString platform = HostName(landingPage);
    const QString host = HostName(address);
    // The added dot lets "a.example.com" pass for "example.com" but not "notexample.com". Without
    // a landing host nothing counts as the platform's.
    return !platform.isEmpty() && (host == platform || host.endsWith(QLatin1Char('.') + platform));
}

} // namespace

bool IsWebAddress(const QUrl& address)
{
    return address.isValid() && !address.host().isEmpty() &&
           (address.scheme() == QLatin1String("http") ||
            address.scheme() == QLatin1String("https"));
}

NewWindowDestination WhereNewWindowOpens(const QUrl& address, const QUrl& landingPage)
{
    if (!IsWebAddress(address))
        return NewWindowDestination::Nowhere;
    if (IsOnPlatformHost(address, landingPage))
        return NewWindowDestination::Client;
    return NewWindowDestination::Desktop;
}

} // namespace webhost
