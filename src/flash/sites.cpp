#include "flash/sites.h"

#include <QHostAddress>

#include <libpsl.h>

namespace flash {

namespace {

QString RegistrableDomain(const QString& host)
{
    if (!QHostAddress(host).isNull())
        return host;
    const QByteArray name = host.toLower().toUtf8();
    // The list the library was built with; it is the library's own and lives with it.
    const char* domain = psl_registrable_domain(psl_builtin(), name.constData());
    return domain ? QString::fromUtf8(domain) : QString::fromUtf8(name);
}

} // namespace

QString SiteOf(const QUrl& url)
{
    const QString host = url.host(QUrl::EncodeUnicode);
    if (host.isEmpty())
        return {};
    return url.scheme() + QStringLiteral("://") + RegistrableDomain(host);
}

bool IsSameSite(const QUrl& a, const QUrl& b)
{
    const QString site = SiteOf(a);
    return !site.isEmpty() && site == SiteOf(b);
}

} // namespace flash
