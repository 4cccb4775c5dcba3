/*
 * Decides which address, if any, a page may connect to for a target host. The page's address space
 * is worked out first, then the target's addresses are tested against it in order, and the
 * callback gets either the first one allowed or a refusal text.
 */
#include "flash/addressreach.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace flash {

namespace {

bool IsLocalhostName(const QString& host)
{
    const QString name = host.toLower();
    // The leading dot matters: "app.localhost" matches, "notlocalhost" does not.
    return name == u"localhost" || name.endsWith(u".localhost");
}

Reach FirstReachable(AddressSpace page, const QList<QHostAddress>& addresses)
{
    if (addresses.isEmpty())
        return {std::nullopt, QStringLiteral("the target's host does not resolve")};
    const QList<QHostAddress> machine = QNetworkInterface::allAddresses();
    for (const QHostAddress& address : addresses) {
        if (MayReach(page, AddressSpaceOf(address, machine)))
            return {address, {}};
    }
    return {std::nullopt,
            QStringLiteral("a page may not reach an address more private than its own")};
}

} // namespace

AddressSpace PageSpace(const QUrl& pageOrigin, const QList<QHostAddress>& machine)
{
    const QString host = pageOrigin.host();
    const QHostAddress literal(host);
    if (!literal.isNull())
        return AddressSpaceOf(literal, machine);
    return IsLocalhostName(host) ? AddressSpace::Loopback : AddressSpace::Public;
}

void ResolveReach(const QUrl& pageOrigin, const QString& host, QObject* context,
                  std::function<void(const Reach&)> then)
{
    const AddressSpace page = PageSpace(pageOrigin, QNetworkInterface::allAddresses());
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        // For a literal address the callback runs before ResolveReach returns; for a name it runs
        // later, from the event loop, and not at all if context is destroyed first. Callers must
        // cope with both orders.
        then(FirstReachable(page, {literal}));
        return;
    }
    QHostInfo::lookupHost(host, context, [page, then](const QHostInfo& info) {
        then(FirstReachable(page, info.error() == QHostInfo::NoError ? info.addresses()
                                                                     : QList<QHostAddress>{}));
    });
}

} // namespace flash
