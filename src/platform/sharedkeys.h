#pragma once

#include "platform/sharedkeyprotocol.h"
#include "platform/sharedkeyrules.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class PlayerSettings;

namespace platform {

class KeyHolder;
class KeyHolderLink;

// The system-wide keys (F5, F8, F9, or the player's choice) shared by every client this user
// runs on this X display. The first client holds them; the others report their window to it
// and are handed their keys. When the holder ends, another client takes the keys over within
// seconds. The choice of keys is shared as well: a change in any client reaches the holder,
// which tells every client, and each keeps it in its account's settings.
class SharedKeys : public QObject {
    Q_OBJECT

public:
    explicit SharedKeys(QObject* parent = nullptr);
    ~SharedKeys() override;

    // Takes the keys chosen in settings, or joins the client that holds them. In a Wayland
    // session the keys also go to KDE's global shortcut service where it runs; without it,
    // the log says once that they work only while the client has the focus. settings must
    // outlive this object.
    void Start(PlayerSettings& settings);
    // Lets go of the keys, or of the holder, for a client that is ending.
    void Stop();

    // This client's window.
    void ReportShown(bool shown);
    void ReportInGame(bool inGame);
    void ReportActivated();
    void ReportWindow(quint32 window);

    bool HoldsKeys() const { return m_holder != nullptr; }

    // The keys in effect, as this client keeps them.
    HotkeyChoice Keys() const;
    // The player chose other keys in this client.
    void ChangeKeys(const HotkeyChoice& keys);

    // The keys' lock and socket of this user and display; the display is in the names as each
    // X server has keys of its own.
    static QString LockPath();
    static QString SocketPath();

signals:
    // A key for this client, or the boss key's move, which every client follows.
    void commandReceived(const platform::KeyCommand& command);

private:
    void ChooseShortcutService();
    void TakeOrJoin();
    void SendState();
    void Report(const ClientReport& report);
    // A command from the holder: the keys' choice is kept, the rest goes to the window.
    void Follow(const KeyCommand& command);
    void Keep(const HotkeyChoice& keys);

    PlayerSettings* m_settings = nullptr;
    SharedKeyClient m_own{.shown = false};
    // The session bus where KDE's global shortcut service runs, in a Wayland session.
    std::optional<QDBusConnection> m_shortcutServiceBus;
    std::unique_ptr<KeyHolder> m_holder;
    std::unique_ptr<KeyHolderLink> m_link;
    // While neither holding nor joined: look again for the lock or the holder.
    QTimer m_retry;
    bool m_lockFailureLogged = false;
};

} // namespace platform
