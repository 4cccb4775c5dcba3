#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace platform {

// System-wide keys registered with KDE's global shortcut service (kglobalaccel) on the
// session bus: under a Wayland session the one way for a client of XWayland to hear a key
// while another program has the focus. A press reaches the target as a posted WM_HOTKEY
// whose WPARAM is the key's id, as an X grab's does.
class KdeGlobalShortcuts : public QObject {
    Q_OBJECT

public:
    KdeGlobalShortcuts(const QDBusConnection& bus, QObject* target);
    ~KdeGlobalShortcuts() override;

    KdeGlobalShortcuts(const KdeGlobalShortcuts&) = delete;
    KdeGlobalShortcuts& operator=(const KdeGlobalShortcuts&) = delete;

    // Whether the service runs on that bus.
    static bool IsAvailable(const QDBusConnection& bus);

    // Registers the key (a Qt key code) under the action's name; false when the service
    // refuses it (another program holds the key) or does not answer.
    bool Register(int id, int qtKey, const QString& action, const QString& friendlyName);
    void Unregister(int id);

private slots:
    void OnShortcutPressed(const QString& component, const QString& action, qlonglong timestamp);

private:
    struct Shortcut {
        int id;
        QString action;
    };

    QStringList ActionId(const QString& action, const QString& friendlyName) const;
    void ListenToComponent();

    QDBusConnection m_bus;
    QPointer<QObject> m_target;
    std::vector<Shortcut> m_shortcuts;
    bool m_listening = false;
};

} // namespace platform
