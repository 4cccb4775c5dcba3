/*
 * Plays the panel's side of the tray icon protocol over a D-Bus connection of its own. The
 * constructor connects, exports the object and claims the service name, and the first step that
 * fails leaves its reason in m_failure. Items then register through an exported slot, and CallItem
 * and ItemToolTip send blocking calls to the item that registered first.
 */
#include "statusnotifierwatcher.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace e2e {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");

} // namespace

StatusNotifierWatcher::StatusNotifierWatcher(const QString& busAddress)
    : m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("vesk-test-panel")))
{
    // The object is exported before the name is claimed, so whoever sees the name appear already
    // finds the object behind it.
    if (!m_bus.isConnected())
        m_failure = QStringLiteral("no session bus at ") + busAddress;
    else if (!m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllSignals |
                                       QDBusConnection::ExportAllProperties))
        m_failure = QStringLiteral("the watcher's object was not taken");
    else if (!m_bus.registerService(kWatcherService))
        m_failure = QStringLiteral("the watcher's name was not taken: ") +
                    m_bus.lastError().message();
}

StatusNotifierWatcher::~StatusNotifierWatcher()
{
    // Qt keeps named connections in a process-wide table. Without this, a later watcher would get
    // this connection back under the same name, whatever bus address it passed.
    QDBusConnection::disconnectFromBus(m_bus.name());
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service)
{
    m_items.append(service);
    emit StatusNotifierItemRegistered(service);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString&)
{
    emit StatusNotifierHostRegistered();
}

bool StatusNotifierWatcher::CallItem(const QString& method, const QPoint& at)
{
    if (m_items.isEmpty())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_items.first(), kItemPath, kItemInterface, method);
    call.setArguments({at.x(), at.y()});
    // Blocks for up to 10 seconds; an error reply or a timeout has another message type and gives
    // false.
    return m_bus.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

QString StatusNotifierWatcher::ItemToolTip()
{
    if (m_items.isEmpty())
        return {};
    QDBusMessage get = QDBusMessage::createMethodCall(
        m_items.first(), kItemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setArguments({kItemInterface, QStringLiteral("ToolTip")});
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // (icon name, icon pictures a(iiay), title, text)
    const QDBusArgument tip =
        reply.arguments().first().value<QDBusVariant>().variant().value<QDBusArgument>();
    QString iconName;
    QString title;
    QString text;
    // The argument is read like a stream, so the pictures must be walked through, though unused,
    // to reach the title and text behind them.
    tip.beginStructure();
    tip >> iconName;
    tip.beginArray();
    while (!tip.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        tip.beginStructure();
        tip >> width >> height >> pixels;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    // An item that answers with an empty title and text gives a lone line break, which differs
    // from the empty string returned on failure.
    return title + u'\n' + text;
}

} // namespace e2e
