#pragma once

// How private an address is, so that a movie from the open network cannot use the client to
// reach the player's own machine or home network, which a browser would keep from it.

#include <QHostAddress>
#include <QList>

namespace flash {

enum class AddressSpace { Loopback, Private, Public };

// 127/8, ::1, 0.0.0.0/8, :: and the machine's own addresses (machine; each of these reaches
// this machine): Loopback; 10/8, 172.16/12, 192.168/16, 169.254/16, 100.64/10, fc00::/7,
// fe80::/10: Private; the rest Public. A v4-mapped address is judged as the v4 one it embeds.
AddressSpace AddressSpaceOf(const QHostAddress& address, const QList<QHostAddress>& machine = {});

// A page may reach a target in its own space or a more public one: a public page reaches only
// public addresses, a private one private and public, a loopback page every space.
bool MayReach(AddressSpace page, AddressSpace target);

} // namespace flash
