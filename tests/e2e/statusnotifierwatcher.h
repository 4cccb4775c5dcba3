#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QStringList>

namespace e2e {

// A desktop panel's StatusNotifier watcher and host, as KDE Plasma keeps them, on a session bus
// the test made: items register with it, and it activates them and asks for their menus as the
// panel does when the player clicks.
class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

public:
    explicit StatusNotifierWatcher(const QString& busAddress);
    ~StatusNotifierWatcher() override;

    // Empty once the watcher serves; otherwise why not.
    QString Failure() const { return m_failure; }

    QStringList RegisteredStatusNotifierItems() const { return m_items; }
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

    // Calls method ("Activate", "ContextMenu", ...) of the first registered item with the
    // panel's point; false when the item did not answer.
    bool CallItem(const QString& method, const QPoint& at);
    // The item's tooltip: its title and text, joined by a line break.
    QString ItemToolTip();

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QDBusConnection m_bus;
    QStringList m_items;
    QString m_failure;
};

} // namespace e2e
