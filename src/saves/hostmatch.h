#pragma once

#include <QStringView>

namespace saves {

// Whether a name stands for host or one of its subdomains: a Flash Player data folder
// ("127.0.0.1", "#127.0.0.1", "cdn.game.example") or the host part of a saved-data key. The
// name, without one leading "#", equals host or ends with "." and host, in any letter case.
// A name that merely contains host ("127.0.0.10", "evil127.0.0.1.example") is another site's.
// An empty host names nothing.
bool NamesHost(QStringView name, QStringView host);

} // namespace saves
