#pragma once

#include "flash/addressspace.h"

#include <QHostAddress>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

namespace flash {

// The space a page's requests are judged from. The engine does not say which address a page
// came from, and a second lookup of its name would be answered by whoever owns the name, who
// can point it anywhere at any moment. So only what the address itself says counts: an IP
// address is judged as it is, a "localhost" name (which the engine never looks up) is this
// machine, and every other name is public.
AddressSpace PageSpace(const QUrl& pageOrigin, const QList<QHostAddress>& machine);

// The address to connect to for a target host: looked up once, the first of its addresses that
// the page may reach (MayReach). The caller connects to exactly that address, never to the
// name again, so that what was checked is what is reached.
struct Reach {
    std::optional<QHostAddress> address;
    QString refusal; // why there is none
};
void ResolveReach(const QUrl& pageOrigin, const QString& host, QObject* context,
                  std::function<void(const Reach&)> then);

} // namespace flash
