#pragma once

#include "platform/hotkeyid.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <vector>

namespace platform {

// System-wide keys registered with KDE's global shortcut service (kglobalaccel) on the
// session bus: under a Wayland session the one way for a client of XWayland to hear a key
// while another program has the focus. A press is reported as the key, as an X grab's is.
class KdeGlobalShortcuts : public QObject {
    Q_OBJECT

public:
    KdeGlobalShortcuts(const QDBusConnection& bus, QObject* parent);
    ~KdeGlobalShortcuts() override;

    KdeGlobalShortcuts(const KdeGlobalShortcuts&) = delete;
    KdeGlobalShortcuts& operator=(const KdeGlobalShortcuts&) = delete;

    // Whether the service runs on that bus.
    static bool IsAvailable(const QDBusConnection& bus);

    // Registers the key (a Qt key code) under the action's name; false when the service
    // refuses it (another program holds the key) or does not answer.
    bool Register(HotkeyId id, int qtKey, const QString& action, const QString& friendlyName);
    void Unregister(HotkeyId id);

signals:
    void pressed(platform::HotkeyId key);

private slots:
    void OnShortcutPressed(const QString& component, const QString& action, qlonglong timestamp);

private:
    struct Shortcut {
        HotkeyId id;
        QString action;
    };

    QStringList ActionId(const QString& action, const QString& friendlyName) const;
    void ListenToComponent();

    QDBusConnection m_bus;
    std::vector<Shortcut> m_shortcuts;
    bool m_listening = false;
};

} // namespace platform
