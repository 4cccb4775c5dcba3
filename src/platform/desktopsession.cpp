#include "platform/desktopsession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcessEnvironment>

namespace platform {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
// A local service answers in milliseconds; one that does not must not hold the start.
constexpr int kCallTimeoutMs = 3000;

} // namespace

bool IsWaylandSession(const QProcessEnvironment& environment)
{
    // A compositor names its socket; a login manager names the session's kind, which a
    // terminal started from another session may lack.
    return !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
           environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                   .compare(QStringLiteral("wayland"), Qt::CaseInsensitive) == 0;
}

// The same question Qt asks before it chooses where the icon goes.
bool StatusNotifierHostRuns()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(kWatcher).value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusReply<QDBusVariant> hostRegistered = bus.call(get, QDBus::Block, kCallTimeoutMs);
    return hostRegistered.isValid() && hostRegistered.value().variant().toBool();
}

} // namespace platform
