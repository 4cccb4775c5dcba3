#include "waylandsession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace e2e {
namespace {

const QString kWaylandSocket = QStringLiteral("wayland-vesk");

void Stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

WaylandSession::WaylandSession()
{
    if (m_bus.Address().isEmpty())
        m_failure = QStringLiteral("dbus-daemon did not start");
    else if (!StartCompositor())
        m_failure = QStringLiteral("weston with XWayland did not start");
}

WaylandSession::~WaylandSession()
{
    Stop(m_compositor);
}

// The compositor draws into memory; it starts XWayland at the first X client and names its
// display in the log first.
bool WaylandSession::StartCompositor()
{
    const QString log = m_runtime.filePath(QStringLiteral("weston.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_compositor.setProcessEnvironment(environment);
    m_compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_compositor.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"),
                        QStringLiteral("--xwayland"), QStringLiteral("--socket=") + kWaylandSocket,
                        QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                        QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + log});
    if (!m_compositor.waitForStarted(10000))
        return false;
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    return QTest::qWaitFor(
        [&] {
            QFile file(log);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            m_xDisplay = listening.match(QString::fromUtf8(file.readAll())).captured(1);
            return !m_xDisplay.isEmpty();
        },
        30000);
}

QStringList WaylandSession::ClientEnvironment() const
{
    return {QStringLiteral("XDG_SESSION_TYPE=wayland"),
            QStringLiteral("WAYLAND_DISPLAY=") + m_runtime.filePath(kWaylandSocket),
            QStringLiteral("DISPLAY=") + m_xDisplay,
            m_bus.Environment()};
}

} // namespace e2e
