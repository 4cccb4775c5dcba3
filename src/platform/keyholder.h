#pragma once

#include "platform/boundedlocalserver.h"
#include "platform/hotkeyid.h"
#include "platform/sharedkeyprotocol.h"
#include "platform/sharedkeyrules.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class QLocalSocket;
class QLockFile;

namespace platform {

class GlobalHotkeys;
class KdeGlobalShortcuts;

// The client that holds the system-wide keys of this user and display, for as long as it
// lives: it grabs them, listens on the socket where the other clients report their windows,
// and hands each press to the client it belongs to (itself through ownCommand).
class KeyHolder : public QObject {
    Q_OBJECT

public:
    // lock is the keys' lock, already taken; it is held until the holder goes. keys are
    // the player's choice of keys. With the bus of KDE's global shortcut service the keys are
    // registered there as well, where they work while another program has the focus (the X
    // grabs, under XWayland, do not).
    KeyHolder(std::unique_ptr<QLockFile> lock, const QString& socketPath,
              const HotkeyChoice& keys,
              const std::optional<QDBusConnection>& shortcutServiceBus = std::nullopt,
              QObject* parent = nullptr);
    ~KeyHolder() override;

    // This client's own window.
    void SetOwnState(const SharedKeyClient& state);
    // A press of one of the keys: the grabs report each here.
    void OnKey(HotkeyId key);
    // Other keys, chosen in any client: the old ones are let go of, the new ones taken, and
    // every client is told them, this one through ownCommand.
    void SetKeys(const HotkeyChoice& keys);

signals:
    void ownCommand(const platform::KeyCommand& command);

private:
    struct Peer {
        QLocalSocket* socket;
        SharedKeyClient state;
    };

    void Listen(const QString& socketPath);
    void AddPeer(QLocalSocket* socket);
    void ReadReports(QLocalSocket* socket);
    void DropPeer(QLocalSocket* socket);
    Peer* FindPeer(QLocalSocket* socket);

    void SendBossKey();
    // Self first, then the peers in the order they came.
    std::vector<SharedKeyClient> Clients() const;
    void Send(std::size_t client, const KeyCommand& command);

    // Grabs the keys that are wanted and not yet held, and lets go of the screenshot's key when
    // it is not wanted.
    void SyncGrabs();
    // Lets go of the action's key, grabbed and registered with the desktop.
    void Release(HotkeyId id);
    // The same keys with the desktop's shortcut service, where there is one.
    void SyncDesktopShortcuts(bool screenshotWanted);

    // Declared first, so it is let go of last, after the grabs and the socket.
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    std::unique_ptr<KdeGlobalShortcuts> m_desktopShortcuts;
    HotkeyChoice m_keys;
    std::vector<HotkeyId> m_registered;
    std::vector<HotkeyId> m_refused;
    BoundedLocalServer m_server;
    SharedKeyClient m_own;
    std::vector<Peer> m_peers;
    std::vector<HotkeyId> m_grabbed;
    // A previous holder's grabs may outlive it for a moment: refused grabs are tried again
    // until the deadline.
    QTimer m_grabRetry;
    QDeadlineTimer m_grabDeadline;
};

} // namespace platform
