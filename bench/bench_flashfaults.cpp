// What the game's servers in trouble cost the client: for each of the demo platform's faults
// (a resource host that trickles, resets, answers 500, serves a 100 MiB movie or a policy file
// without end; a socket server that stalls or floods) and, first, for none, the online game
// plays in a client of its own while the bench presses F9 every half second and times how long
// the window takes to hide or show (from before xdotool starts until the X server says the
// window's state changed: an upper bound), and samples the proportional set size of the
// client's own process and of its renderers. Prints per fault the median, 90th percentile and
// largest F9 time and the largest memory seen. The socket faults need port 843, so root.
//
// Run on a display with xdotool, after building:
//   build/bench/vesk-bench-flashfaults [seconds per fault]

#include "processes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kStartDeadlineMs = 60000;
constexpr int kToggleDeadlineMs = 5000;
constexpr int kPauseMs = 500;

QString BuildFile(const QString& path)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../") + path;
}

struct Fault {
    QString name;
    bool socket = false;
};

struct Figures {
    QList<double> toggleMs;
    int unanswered = 0;
    qint64 clientKiB = 0;
    qint64 renderersKiB = 0;
};

// The demo platform with the fault, or nothing when it does not start (port 843 taken).
std::unique_ptr<QProcess> StartPlatform(const Fault& fault, QString& base)
{
    auto demo = std::make_unique<QProcess>();
    QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0"),
                             QStringLiteral("--resource-port"), QStringLiteral("0"),
                             QStringLiteral("--socket-port"), QStringLiteral("0")};
    if (!fault.name.isEmpty())
        arguments += {QStringLiteral("--fault"), fault.name};
    if (fault.socket || fault.name.isEmpty())
        arguments += {QStringLiteral("--socket-policy-port"), QStringLiteral("843")};
    demo->start(BuildFile(QStringLiteral("demo/vesk-demo-platform")), arguments);
    if (!demo->waitForStarted() || !demo->waitForReadyRead(10000))
        return nullptr;
    base = QString::fromUtf8(demo->readLine()).trimmed();
    return base.isEmpty() ? nullptr : std::move(demo);
}

std::optional<xcb_window_t> WaitForWindow(qint64 pid)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kStartDeadlineMs) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                      QStringLiteral("^KivoOrvane")});
        search.waitForFinished();
        const QByteArray found = search.readAllStandardOutput().trimmed();
        if (!found.isEmpty())
            return xcb_window_t(found.split('\n').first().toULong());
        QTest::qWait(200);
    }
    return std::nullopt;
}

uint8_t MapState(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(connection,
                                        xcb_get_window_attributes(connection, window), nullptr),
        &free);
    return reply ? reply->map_state : uint8_t(XCB_MAP_STATE_UNMAPPED);
}

// Milliseconds from pressing F9 until the window's state changed; nothing when it did not.
std::optional<double> ToggleMs(xcb_connection_t* connection, xcb_window_t window)
{
    const uint8_t before = MapState(connection, window);
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"),
                       QStringLiteral("F9")});
    while (timer.elapsed() < kToggleDeadlineMs) {
        if (MapState(connection, window) != before)
            return timer.nsecsElapsed() / 1e6;
        usleep(500);
    }
    return std::nullopt;
}

void SampleMemory(qint64 pid, Figures& figures)
{
    qint64 renderers = 0;
    for (const qint64 process : ProcessTree(pid)) {
        if (process == pid)
            figures.clientKiB = std::max(figures.clientKiB, ProportionalSetKiB(process));
        else if (ProcessKind(process) == "renderer")
            renderers += ProportionalSetKiB(process);
    }
    figures.renderersKiB = std::max(figures.renderersKiB, renderers);
}

std::optional<Figures> Measure(const Fault& fault, int seconds, xcb_connection_t* connection)
{
    QString base;
    const std::unique_ptr<QProcess> demo = StartPlatform(fault, base);
    if (!demo)
        return std::nullopt;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_LANDING_PAGE_URL"), base + "flash/online");
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + "/data");
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + "/cache");
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + "/config");
    QProcess client;
    client.setProcessEnvironment(environment);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(BuildFile(QStringLiteral("vesk")), {});
    Figures figures;
    if (const std::optional<xcb_window_t> window = WaitForWindow(client.processId())) {
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < seconds * 1000) {
            if (const std::optional<double> ms = ToggleMs(connection, *window))
                figures.toggleMs.append(*ms);
            else
                ++figures.unanswered;
            SampleMemory(client.processId(), figures);
            QTest::qWait(kPauseMs);
        }
        // The window ends shown.
        if (MapState(connection, *window) != XCB_MAP_STATE_VIEWABLE)
            ToggleMs(connection, *window);
    }
    client.terminate();
    if (!client.waitForFinished(10000))
        client.kill();
    demo->terminate();
    demo->waitForFinished();
    return figures;
}

double Percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, qsizetype(values.size() * share))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 40;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const QList<Fault> faults = {
        {{}, false},
        {QStringLiteral("slow-config"), false},
        {QStringLiteral("reset-config"), false},
        {QStringLiteral("error-config"), false},
        {QStringLiteral("huge-movie"), false},
        {QStringLiteral("endless-policy"), false},
        {QStringLiteral("stalled-socket"), true},
        {QStringLiteral("flooding-socket"), true},
    };
    std::printf("%-16s %6s %9s %9s %9s %12s %14s\n", "fault", "F9s", "median", "p90", "max",
                "client PSS", "renderers PSS");
    for (const Fault& fault : faults) {
        const QByteArray name = fault.name.isEmpty() ? "none" : fault.name.toUtf8();
        if (fault.socket && geteuid() != 0) {
            std::printf("%-16s needs root for port 843\n", name.constData());
            continue;
        }
        const std::optional<Figures> figures = Measure(fault, seconds, connection);
        if (!figures) {
            std::printf("%-16s the platform did not start\n", name.constData());
            continue;
        }
        std::printf("%-16s %6lld %6.1f ms %6.1f ms %6.1f ms %8lld MiB %10lld MiB%s\n",
                    name.constData(), qlonglong(figures->toggleMs.size()),
                    Percentile(figures->toggleMs, 0.5), Percentile(figures->toggleMs, 0.9),
                    Percentile(figures->toggleMs, 1.0), qlonglong(figures->clientKiB / 1024),
                    qlonglong(figures->renderersKiB / 1024),
                    figures->unanswered > 0 ? "  (F9 unanswered within 5 s)" : "");
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}
