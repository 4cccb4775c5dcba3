/*
 * Sorts addresses into loopback, private and public, and decides which of these spaces a page in a
 * given space may reach. AddressSpaceOf reduces the address to one form, then tests the narrowest
 * space first; MayReach compares two such results.
 */
#include "flash/addressspace.h"

#include <QList>

#include <algorithm>

namespace flash {

namespace {

using Subnet = QPair<QHostAddress, int>;

bool InAny(const QHostAddress& address, const QList<Subnet>& subnets)
{
    return std::any_of(subnets.begin(), subnets.end(),
                       [&](const Subnet& subnet) { return address.isInSubnet(subnet); });
}

} // namespace

AddressSpace AddressSpaceOf(const QHostAddress& address, const QList<QHostAddress>& machine)
{
    // "This host" addresses connect to the machine itself.
    static const QList<Subnet> loopback = {
        QHostAddress::parseSubnet(QStringLiteral("127.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("::1/128")),
        QHostAddress::parseSubnet(QStringLiteral("0.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("::/128")),
    };
    // Parsed once, on the first call, and kept. A /12 fixes the first 12 bits, so 172.16 up to
    // 172.31 match and 172.32 does not.
    static const QList<Subnet> privateUse = {
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("100.64.0.0/10")),
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
    };
    // A v4-mapped v6 address reaches the v4 host it embeds, so it is judged as that one.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    // Without this step a mapped 10/8 address would match none of the v4 subnets and come out as
    // Public.
    const QHostAddress judged = isV4 ? QHostAddress(v4) : address;
    const bool ours = std::any_of(machine.begin(), machine.end(), [&](const QHostAddress& own) {
        return own.isEqual(judged, QHostAddress::TolerantConversion);
    });
    // Must come before the private test: the machine's own 192.168 address is also in a private
    // subnet, but connecting to it reaches this machine.
    if (ours || InAny(judged, loopback))
        return AddressSpace::Loopback;
    if (InAny(judged, privateUse))
        return AddressSpace::Private;
    return AddressSpace::Public;
}

bool MayReach(AddressSpace page, AddressSpace target)
{
    switch (page) {
    case AddressSpace::Loopback:
        return true;
    case AddressSpace::Private:
        return target != AddressSpace::Loopback;
    case AddressSpace::Public:
        return target == AddressSpace::Public;
    }
    return false; // a value outside the enumeration reaches nothing
}

} // namespace flash
