#pragma once

#include <QProcess>
#include <QString>

namespace e2e {

// A D-Bus session bus of the test's own, so that the services a test offers there (a desktop
// panel, a shortcut service) reach only the client it starts. It ends with this object.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus did not start.
    QString Address() const { return m_address; }
    // For a client's environment.
    QString Environment() const { return QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace e2e
