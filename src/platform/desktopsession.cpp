#include "platform/desktopsession.h"

#include <QProcessEnvironment>

namespace platform {

bool IsWaylandSession(const QProcessEnvironment& environment)
{
    // A compositor names its socket; a login manager names the session's kind, which a
    // terminal started from another session may lack.
    return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                   .compare(QStringLiteral("wayland"), Qt::CaseInsensitive) == 0;
}

} // namespace platform
