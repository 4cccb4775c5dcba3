#pragma once

#include <QString>
#include <QUrl>

namespace flash {

// The site of an address as the engine's cookie and same-site rules see it: its scheme and
// registrable domain ("https://game.com" for https://res.game.com:8080/a), by the public
// suffix list; an IP address or a name that is itself a public suffix ("localhost") is its
// own site. Empty for an address without a host.
QString SiteOf(const QUrl& url);

bool IsSameSite(const QUrl& a, const QUrl& b);

} // namespace flash
