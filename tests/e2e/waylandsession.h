#pragma once

#include "privatesessionbus.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace e2e {

// A player's Wayland session, made for one test: a headless Wayland compositor (weston) with
// XWayland, on sockets of its own, and a private D-Bus session bus. Everything goes with it.
class WaylandSession {
public:
    WaylandSession();
    ~WaylandSession();

    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Empty once both run; otherwise what did not start.
    QString Failure() const { return m_failure; }
    // XWayland's display (":N"), where the X tools look once the test points DISPLAY there.
    QString XDisplay() const { return m_xDisplay; }
    // The session bus's address, for a service the test offers there.
    QString BusAddress() const { return m_bus.Address(); }
    // What a client started in this session has in its environment.
    QStringList ClientEnvironment() const;

private:
    bool StartCompositor();

    QTemporaryDir m_runtime;
    PrivateSessionBus m_bus;
    QProcess m_compositor;
    QString m_xDisplay;
    QString m_failure;
};

} // namespace e2e
