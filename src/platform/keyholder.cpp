#include "platform/keyholder.h"

#include "base/texttable.h"
#include "platform/activewindow.h"
#include "platform/globalhotkeys.h"
#include "platform/kdeglobalshortcuts.h"
#include "platform/messagelines.h"
#include "platform/platformlog.h"

#include <QLocalSocket>
#include <QLockFile>

#include <algorithm>
#include <array>

namespace platform {
namespace {

// How long refused grabs are tried again, and how often.
constexpr int kGrabBoundMs = 5000;
constexpr int kGrabRetryMs = 200;
// The clients of one user's accounts, each of which reports at once when it joins.
constexpr BoundedLocalServer::Bounds kPeerBounds{.maxPeers = 32, .silentMs = 5000};

struct SharedKey {
    HotkeyId id;
    // The action's name for the desktop's shortcut service, and the text it shows for it.
    const char* action;
    const QString* friendlyName;
};
const std::array<SharedKey, 3> kSharedKeys = {{
    {HotkeyId::Refresh, "refresh", &TextMenuRefresh},
    {HotkeyId::Hide, "hide-restore", &TextMenuHideRestore},
    {HotkeyId::Screenshot, "screenshot", &TextMenuScreenshot},
}};

void Apply(SharedKeyClient& client, const ClientReport& report)
{
    switch (report.kind) {
    case ClientReport::Kind::Shown:
    case ClientReport::Kind::Hidden:
        client.shown = report.kind == ClientReport::Kind::Shown;
        break;
    case ClientReport::Kind::InGame:
    case ClientReport::Kind::InLobby:
        client.inGame = report.kind == ClientReport::Kind::InGame;
        break;
    case ClientReport::Kind::Activated:
        client.activatedAt = report.activatedAt;
        break;
    case ClientReport::Kind::Window:
        client.window = report.window;
        break;
    case ClientReport::Kind::Keys:
        // Not the client's state: the holder applies it to every client.
        break;
    }
}

} // namespace

KeyHolder::KeyHolder(std::unique_ptr<QLockFile> lock, const QString& socketPath,
                     const HotkeyChoice& keys,
                     const std::optional<QDBusConnection>& shortcutServiceBus, QObject* parent)
    : QObject(parent), m_lock(std::move(lock)), m_hotkeys(std::make_unique<GlobalHotkeys>()),
      m_keys(keys),
      m_server(QStringLiteral("The socket of the system-wide keys"), kPeerBounds, this),
      m_grabDeadline(kGrabBoundMs)
{
    // Queued: a key is acted on from the event loop, not inside the filter of X's events or
    // the bus's dispatch.
    connect(m_hotkeys.get(), &GlobalHotkeys::pressed, this, &KeyHolder::OnKey,
            Qt::QueuedConnection);
    if (shortcutServiceBus) {
        m_desktopShortcuts = std::make_unique<KdeGlobalShortcuts>(*shortcutServiceBus, this);
        connect(m_desktopShortcuts.get(), &KdeGlobalShortcuts::pressed, this, &KeyHolder::OnKey,
                Qt::QueuedConnection);
    }
    m_grabRetry.setInterval(kGrabRetryMs);
    m_grabRetry.setSingleShot(true);
    m_grabRetry.callOnTimeout(this, &KeyHolder::SyncGrabs);
    Listen(socketPath);
    SyncGrabs();
    qCInfo(lcPlatform) << "This client holds the system-wide keys";
}

KeyHolder::~KeyHolder()
{
    m_grabRetry.stop();
    // The grabs go first, so that the client taking over finds the keys free.
    m_hotkeys.reset();
    m_desktopShortcuts.reset();
    m_server.Close();
    for (const Peer& peer : std::exchange(m_peers, {})) {
        peer.socket->disconnect(this);
        peer.socket->abort();
    }
}

void KeyHolder::Listen(const QString& socketPath)
{
    connect(&m_server, &BoundedLocalServer::peerConnected, this, &KeyHolder::AddPeer);
    // A socket left there is a dead holder's: the lock is ours.
    if (!m_server.Listen(socketPath))
        qCWarning(lcPlatform) << "Other clients cannot share the system-wide keys: no socket at"
                              << socketPath << m_server.ErrorString();
}

void KeyHolder::SetOwnState(const SharedKeyClient& state)
{
    m_own = state;
    SyncGrabs();
}

void KeyHolder::AddPeer(QLocalSocket* socket)
{
    // Unknown until it reports, which it does at once.
    m_peers.push_back({socket, {.shown = false}});
    // A client that joins takes the keys in effect, so that every client shows and keeps the
    // same ones.
    socket->write(FormatCommand({.kind = KeyCommand::Kind::Keys, .keys = m_keys}));
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadReports(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { DropPeer(socket); });
    ReadReports(socket);
}

KeyHolder::Peer* KeyHolder::FindPeer(QLocalSocket* socket)
{
    const auto it = std::find_if(m_peers.begin(), m_peers.end(),
                                 [socket](const Peer& peer) { return peer.socket == socket; });
    return it == m_peers.end() ? nullptr : &*it;
}

void KeyHolder::ReadReports(QLocalSocket* socket)
{
    Peer* peer = FindPeer(socket);
    if (peer == nullptr)
        return;
    bool reported = false;
    // Applied after reading, as it writes to every peer.
    std::optional<HotkeyChoice> chosenKeys;
    const bool wellFormed = ReadMessageLines(
        *socket, kSharedKeyLineLimit, [peer, &reported, &chosenKeys](const QByteArray& line) {
            const std::optional<ClientReport> report = ParseReport(line);
            if (report)
                Apply(peer->state, *report);
            if (report && report->kind == ClientReport::Kind::Keys)
                chosenKeys = report->keys;
            reported = reported || report.has_value();
            return report.has_value();
        });
    if (!wellFormed) {
        qCWarning(lcPlatform) << "A client sharing the system-wide keys sent what is no report;"
                                 " its connection is dropped";
        DropPeer(socket);
        return;
    }
    // A client that has reported is one of ours, however long it is silent then.
    if (reported)
        m_server.Keep(socket);
    if (chosenKeys)
        SetKeys(*chosenKeys);
    else
        SyncGrabs();
}

void KeyHolder::DropPeer(QLocalSocket* socket)
{
    const auto it = std::find_if(m_peers.begin(), m_peers.end(),
                                 [socket](const Peer& peer) { return peer.socket == socket; });
    if (it == m_peers.end())
        return;
    m_peers.erase(it);
    socket->disconnect(this);
    socket->abort();
    SyncGrabs();
}

void KeyHolder::OnKey(HotkeyId key)
{
    if (key == HotkeyId::Hide) {
        SendBossKey();
        return;
    }
    if (const std::optional<std::size_t> target = KeyTarget(Clients(), ActiveX11Window())) {
        qCDebug(lcPlatform) << "Key" << int(key) << "goes to client" << *target;
        Send(*target, {KeyCommand::Kind::Key, key});
    }
}

void KeyHolder::SetKeys(const HotkeyChoice& keys)
{
    for (const HotkeyId id : kHotkeyIds) {
        if (KeyOf(keys, id) != KeyOf(m_keys, id))
            Release(id);
    }
    m_keys = keys;
    SyncGrabs();
    const KeyCommand command{.kind = KeyCommand::Kind::Keys, .keys = keys};
    qCInfo(lcPlatform) << "The system-wide keys changed:" << FormatCommand(command).trimmed();
    // The own client last, as everywhere: applying the command may run the event loop.
    for (std::size_t client = 1; client <= m_peers.size(); ++client)
        Send(client, command);
    Send(0, command);
}

void KeyHolder::Release(HotkeyId id)
{
    m_hotkeys->Unregister(id);
    std::erase(m_grabbed, id);
    if (m_desktopShortcuts)
        m_desktopShortcuts->Unregister(id);
    std::erase(m_registered, id);
    // A new key may be free where the old one was refused.
    std::erase(m_refused, id);
}

void KeyHolder::SendBossKey()
{
    const bool hide = BossKeyMoveFor(Clients()) == BossKeyMove::HideAll;
    // Taken as done at once: a second press before the reports come back turns them all
    // back again.
    for (Peer& peer : m_peers)
        peer.state.shown = !hide;
    const KeyCommand command{hide ? KeyCommand::Kind::Hide : KeyCommand::Kind::Show};
    // The own window last: applying the command may run the event loop.
    for (std::size_t client = 1; client <= m_peers.size(); ++client)
        Send(client, command);
    Send(0, command);
}

std::vector<SharedKeyClient> KeyHolder::Clients() const
{
    std::vector<SharedKeyClient> clients{m_own};
    for (const Peer& peer : m_peers)
        clients.push_back(peer.state);
    return clients;
}

void KeyHolder::Send(std::size_t client, const KeyCommand& command)
{
    if (client == 0)
        emit ownCommand(command);
    else
        m_peers[client - 1].socket->write(FormatCommand(command));
}

void KeyHolder::SyncGrabs()
{
    const bool screenshotWanted = ScreenshotKeyWanted(Clients());
    const auto grabbed = [this](HotkeyId id) {
        return std::find(m_grabbed.begin(), m_grabbed.end(), id) != m_grabbed.end();
    };
    if (!screenshotWanted && grabbed(HotkeyId::Screenshot)) {
        m_hotkeys->Unregister(HotkeyId::Screenshot);
        std::erase(m_grabbed, HotkeyId::Screenshot);
    }
    bool missing = false;
    for (const SharedKey& key : kSharedKeys) {
        if (grabbed(key.id) || (key.id == HotkeyId::Screenshot && !screenshotWanted))
            continue;
        if (m_hotkeys->Register(key.id, KeyOf(m_keys, key.id)))
            m_grabbed.push_back(key.id);
        else
            missing = true;
    }
    if (missing && !m_grabDeadline.hasExpired())
        m_grabRetry.start();
    SyncDesktopShortcuts(screenshotWanted);
}

void KeyHolder::SyncDesktopShortcuts(bool screenshotWanted)
{
    if (!m_desktopShortcuts)
        return;
    for (const SharedKey& key : kSharedKeys) {
        const bool wanted = key.id != HotkeyId::Screenshot || screenshotWanted;
        const bool held =
            std::find(m_registered.begin(), m_registered.end(), key.id) != m_registered.end();
        if (!wanted && held) {
            m_desktopShortcuts->Unregister(key.id);
            std::erase(m_registered, key.id);
        }
        // A key the service refused is held by another program: asking again only repeats
        // the refusal.
        if (!wanted || held ||
            std::find(m_refused.begin(), m_refused.end(), key.id) != m_refused.end())
            continue;
        const HotkeyChord chord = KeyOf(m_keys, key.id);
        if (m_desktopShortcuts->Register(key.id, QtKeyOf(chord).toCombined(),
                                         QString::fromLatin1(key.action),
                                         WithKeyName(*key.friendlyName, chord)))
            m_registered.push_back(key.id);
        else
            m_refused.push_back(key.id);
    }
}

} // namespace platform
