/*
 * Makes this client either the holder of the system-wide keys or a peer linked to the holder,
 * depending on who gets the lock file. Start leads to TakeOrJoin, which builds a KeyHolder or a
 * KeyHolderLink; losing the link starts a timer that leads back to TakeOrJoin. m_own records this
 * client's window state in either role, so that a new holder or link can be given all of it.
 * Commands from both sides arrive in Follow.
 */
#include "platform/sharedkeys.h"

#include "platform/desktopsession.h"
#include "platform/folders.h"
#include "platform/kdeglobalshortcuts.h"
#include "platform/keyholder.h"
#include "platform/keyholderlink.h"
#include "platform/platformlog.h"
#include "platform/playersettings.h"

#include <QDateTime>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace platform {
namespace {

// Between two looks for a holder, once the last one has gone.
constexpr int kRetryMs = 300;

// ":81.0" and ":81" are the same X server, and its keys are the same.
QString DisplayKey()
{
    // The screen number goes first, then whatever is not a letter or digit becomes an underscore,
    // so the result fits in a file name: ":81.0" becomes ":81" and then "_81".
    QString display = qEnvironmentVariable("DISPLAY");
    display.remove(QRegularExpression(QStringLiteral("\\.\\d+$")));
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return display.isEmpty() ? QStringLiteral("none") : display;
}

} // namespace

SharedKeys::SharedKeys(QObject* parent) : QObject(parent)
{
    m_retry.setInterval(kRetryMs);
    m_retry.setSingleShot(true);
    m_retry.callOnTimeout(this, &SharedKeys::TakeOrJoin);
}

// Defined here because the unique_ptr members need the full KeyHolder and KeyHolderLink types to
// delete them, and the header only declares those.
SharedKeys::~SharedKeys() = default;

QString SharedKeys::LockPath()
{
    return SocketPath() + QStringLiteral(".lock");
}

QString SharedKeys::SocketPath()
{
    return UserRuntimePath(QStringLiteral("keys-") + DisplayKey());
}

void SharedKeys::Start(PlayerSettings& settings)
{
    m_settings = &settings;
    // Has to come before TakeOrJoin, which passes the bus chosen here to the holder it builds.
    ChooseShortcutService();
    TakeOrJoin();
}

void SharedKeys::ChooseShortcutService()
{
    if (!IsWaylandSession(QProcessEnvironment::systemEnvironment()))
        return;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (KdeGlobalShortcuts::IsAvailable(bus)) {
        m_shortcutServiceBus = bus;
        qCInfo(lcPlatform) << "A Wayland session: the system-wide keys go through KDE's "
                              "global shortcut service";
        return;
    }
    qCWarning(lcPlatform) << "A Wayland session without KDE's global shortcut service: F5, F8 "
                             "and F9 work only while a window of the client has the focus";
}

void SharedKeys::Stop()
{
    // The timer stops first, so that no pending retry takes the keys again after the client has
    // let go.
    m_retry.stop();
    m_holder.reset();
    m_link.reset();
}

void SharedKeys::TakeOrJoin()
{
    // Dropped even if the lock is then won, so that a holder and a link never exist together.
    m_link.reset();
    auto lock = std::make_unique<QLockFile>(LockPath());
    // Held for as long as the client runs: only a holder that no longer runs makes it stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        // The keys of this client's settings: since every client keeps each shared change, they
        // are the ones the last holder had.
        m_holder = std::make_unique<KeyHolder>(std::move(lock), SocketPath(), Keys(),
                                               m_shortcutServiceBus);
        connect(m_holder.get(), &KeyHolder::ownCommand, this, &SharedKeys::Follow);
        // The holder is built without this client's window state, which may have been gathered
        // long before the takeover, so it is handed over here.
        m_holder->SetOwnState(m_own);
        return;
    }
    // LockFailedError is the ordinary case of another client holding the lock. Other errors are
    // logged once, as the retries would repeat them.
    if (lock->error() != QLockFile::LockFailedError && !std::exchange(m_lockFailureLogged, true))
        qCWarning(lcPlatform) << "Cannot lock the system-wide keys at" << LockPath() << "error"
                              << lock->error();
    m_link = std::make_unique<KeyHolderLink>();
    // Connected before Connect is called, so that no signal it leads to is missed.
    connect(m_link.get(), &KeyHolderLink::connected, this, &SharedKeys::SendState);
    connect(m_link.get(), &KeyHolderLink::commandReceived, this, &SharedKeys::Follow);
    // Going through the timer also means that TakeOrJoin, which destroys the link, does not run
    // inside the link's own signal.
    connect(m_link.get(), &KeyHolderLink::lost, &m_retry, qOverload<>(&QTimer::start));
    m_link->Connect(SocketPath());
}

HotkeyChoice SharedKeys::Keys() const
{
    return m_settings ? m_settings->Hotkeys() : DefaultHotkeys();
}

void SharedKeys::ChangeKeys(const HotkeyChoice& keys)
{
    // Kept at once: a change made while no holder is reachable still holds for this client,
    // and for the keys it takes over.
    Keep(keys);
    if (m_holder)
        m_holder->SetKeys(keys);
    else if (m_link)
        m_link->Send({.kind = ClientReport::Kind::Keys, .keys = keys});
}

void SharedKeys::Follow(const KeyCommand& command)
{
    if (command.kind == KeyCommand::Kind::Keys)
        Keep(command.keys);
    else
        emit commandReceived(command);
}

void SharedKeys::Keep(const HotkeyChoice& keys)
{
    // Comparing first spares a second write when a choice comes back to the client that made it.
    if (m_settings && m_settings->Hotkeys() != keys)
        m_settings->SetHotkeys(keys);
}

// Runs on each connection, since earlier reports went to another holder or to nobody. The
// activation time and the window are left out while they are 0, which means unknown.
void SharedKeys::SendState()
{
    m_link->Send({m_own.shown ? ClientReport::Kind::Shown : ClientReport::Kind::Hidden});
    m_link->Send({m_own.inGame ? ClientReport::Kind::InGame : ClientReport::Kind::InLobby});
    if (m_own.activatedAt > 0)
        m_link->Send({ClientReport::Kind::Activated, m_own.activatedAt});
    if (m_own.window != 0)
        m_link->Send({ClientReport::Kind::Window, 0, m_own.window});
}

void SharedKeys::ReportWindow(quint32 window)
{
    // exchange stores the new value and returns the old one, so only a change is reported. The
    // value is kept even with nobody to tell, and SendState passes it on later.
    if (std::exchange(m_own.window, window) != window)
        Report({ClientReport::Kind::Window, 0, window});
}

void SharedKeys::ReportShown(bool shown)
{
    if (std::exchange(m_own.shown, shown) != shown)
        Report({shown ? ClientReport::Kind::Shown : ClientReport::Kind::Hidden});
}

void SharedKeys::ReportInGame(bool inGame)
{
    if (std::exchange(m_own.inGame, inGame) != inGame)
        Report({inGame ? ClientReport::Kind::InGame : ClientReport::Kind::InLobby});
}

// Times strictly increase: two activations at 1000 are recorded as 1000 and 1001, and a clock set
// back cannot make a later one look older.
void SharedKeys::ReportActivated()
{
    // Never the same as an earlier activation, even within one millisecond.
    m_own.activatedAt = std::max(QDateTime::currentMSecsSinceEpoch(), m_own.activatedAt + 1);
    qCDebug(lcPlatform) << "This client's window became active at" << m_own.activatedAt;
    Report({ClientReport::Kind::Activated, m_own.activatedAt});
}

void SharedKeys::Report(const ClientReport& report)
{
    // A holder takes the whole state, a link just the one change. With neither, the report is
    // dropped, as m_own already has it.
    if (m_holder)
        m_holder->SetOwnState(m_own);
    else if (m_link)
        m_link->Send(report);
}

} // namespace platform
