/*
 * Registers system-wide keys with KDE's shortcut service over D-Bus and turns the service's press
 * signals back into the ids its callers use. Registering takes two blocking calls, one to make the
 * action known and one to give it its key, and then subscribes to the signal of the client's
 * component. The list of accepted shortcuts links both directions: unregistering looks an action
 * up by id, a press looks an id up by action. Callers wait on the bus during each call, up to the
 * shared timeout.
 */
#include "platform/kdeglobalshortcuts.h"

#include "base/texttable.h"
#include "platform/platformlog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <algorithm>

namespace platform {
namespace {

const QString kService = QStringLiteral("org.kde.kglobalaccel");
const QString kPath = QStringLiteral("/kglobalaccel");
const QString kInterface = QStringLiteral("org.kde.KGlobalAccel");
// The press signal belongs to this interface, on an object whose path the service has to be asked
// for; the calls go to kPath instead.
const QString kComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");
// The client's name in the desktop's shortcut settings.
const QString kComponent = QStringLiteral("vesk");
// The service's flags: make the key the action's current one, and do not let a key the
// player chose there earlier take its place.
constexpr uint kSetPresent = 2;
// Sent combined with kSetPresent as one unsigned value, 2 | 4 = 6.
constexpr uint kNoAutoloading = 4;
// Calls to a local service: an answer takes milliseconds, no answer must not hold the client.
constexpr int kCallTimeoutMs = 3000;

} // namespace

KdeGlobalShortcuts::KdeGlobalShortcuts(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
}

KdeGlobalShortcuts::~KdeGlobalShortcuts()
{
    // Unregister erases the entry even when the service answers with an error, so the list shrinks
    // on each pass and the loop ends.
    while (!m_shortcuts.empty())
        Unregister(m_shortcuts.back().id);
}

bool KdeGlobalShortcuts::IsAvailable(const QDBusConnection& bus)
{
    // The order matters: interface() is null on a bus without a connection, so it is tested before
    // it is used.
    return bus.isConnected() && bus.interface() != nullptr &&
           bus.interface()->isServiceRegistered(kService).value();
}

QStringList KdeGlobalShortcuts::ActionId(const QString& action, const QString& friendlyName) const
{
    // The order is fixed by the service: the component's and the action's unique names, then the
    // two texts shown to the player. Unregister sends just the first two.
    return {kComponent, action, TextAppTitle, friendlyName};
}

bool KdeGlobalShortcuts::Register(HotkeyId id, int qtKey, const QString& action,
                                  const QString& friendlyName)
{
    const QStringList actionId = ActionId(action, friendlyName);
    QDBusMessage registration =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("doRegister"));
    registration << actionId;
    const QDBusMessage registered = m_bus.call(registration, QDBus::Block, kCallTimeoutMs);
    if (registered.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcPlatform) << "The desktop's shortcut service did not register" << action
                              << registered.errorMessage();
        return false;
    }
    QDBusMessage setting =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("setShortcut"));
    // The key travels as a list of integers because an action may have several; this one asks for
    // one.
    setting << actionId << QVariant::fromValue(QList<int>{qtKey}) << (kSetPresent | kNoAutoloading);
    // An answer without qtKey counts as a refusal even if the call itself succeeded, so a key is
    // never reported as registered when a press could not arrive.
    const QDBusReply<QList<int>> keys = m_bus.call(setting, QDBus::Block, kCallTimeoutMs);
    // The service answers with the keys the action got: none when another program has it.
    if (!keys.isValid() || !keys.value().contains(qtKey)) {
        qCWarning(lcPlatform) << "The desktop's shortcut service refused the key of" << action
                              << (keys.isValid() ? QStringLiteral("(held by another program)")
                                                 : keys.error().message());
        return false;
    }
    ListenToComponent();
    // Stored after the service has accepted the key, so a refused action has no entry here to
    // unregister.
    m_shortcuts.push_back({id, action});
    return true;
}

void KdeGlobalShortcuts::Unregister(HotkeyId id)
{
    const auto it = std::find_if(m_shortcuts.begin(), m_shortcuts.end(),
                                 [id](const Shortcut& shortcut) { return shortcut.id == id; });
    if (it == m_shortcuts.end())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("unregister"));
    call << kComponent << it->action;
    const QDBusMessage answer = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qCWarning(lcPlatform) << "The desktop's shortcut service kept" << it->action
                              << answer.errorMessage();
    // Erased last, as the call and the warning still read the action through the iterator.
    m_shortcuts.erase(it);
}

// The service names the component's object once the component has an action.
void KdeGlobalShortcuts::ListenToComponent()
{
    if (m_listening)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("getComponent"));
    call << kComponent;
    const QDBusReply<QDBusObjectPath> path = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!path.isValid()) {
        qCWarning(lcPlatform) << "The desktop's shortcut service names no object for the client"
                              << path.error().message();
        return;
    }
    // The slot is found by its text signature, so its parameter types must stay in step with
    // OnShortcutPressed. On failure m_listening stays false, and the next successful Register
    // tries again.
    m_listening = m_bus.connect(kService, path.value().path(), kComponentInterface,
                                QStringLiteral("globalShortcutPressed"), this,
                                SLOT(OnShortcutPressed(QString, QString, qlonglong)));
    if (!m_listening)
        qCWarning(lcPlatform) << "Cannot hear the desktop's shortcut service"
                              << m_bus.lastError().message();
}

void KdeGlobalShortcuts::OnShortcutPressed(const QString& component, const QString& action,
                                           qlonglong /*timestamp*/)
{
    if (component != kComponent)
        return;
    // The signal carries names, not ids. A press that was still under way when its action was
    // unregistered finds no entry and is dropped.
    const auto it =
        std::find_if(m_shortcuts.begin(), m_shortcuts.end(),
                     [&action](const Shortcut& shortcut) { return shortcut.action == action; });
    if (it != m_shortcuts.end())
        emit pressed(it->id);
}

} // namespace platform
