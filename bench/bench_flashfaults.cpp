// What the game's servers in trouble cost the client: for each of the demo platform's faults
// (a resource host that trickles, resets, answers 500, serves a 100 MiB movie or a policy file
// without end; a socket server that stalls or floods) and, first, for none, the online game
// plays in a client of its own while the bench presses F9 every half second and times how long
// the window takes to hide or show: from the end of xdotool, which has sent the key by then,
// until the X server says the window's state changed (and, as an upper bound that includes
// starting xdotool, from before it starts). It samples the proportional set size of the
// client's own process and of the engine's processes below it, and reads at the end the
// client process's peak resident size (which no sample misses). Prints per fault the median,
// 90th percentile and largest F9 time, the largest upper bound, and the memory figures.
// The socket faults need port 843, so root.
//
// Run on a display with xdotool, after building:
//   build/bench/vesk-bench-flashfaults [seconds per fault] [fault ...]
// where "none" stands for the platform without a fault; without names, every fault.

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
    QList<double> boundMs;
    int unanswered = 0;
    qint64 clientKiB = 0;
    qint64 engineKiB = 0;
    qint64 clientPeakKiB = 0;
};

struct Toggle {
    double ms;      // from the end of xdotool
    double boundMs; // from before xdotool starts
};

// The demo platform with the fault, or nothing when it does not start (port 843 taken).
std::unique_ptr<QProcess> StartPlatform(const Fault& fault, QString& base)
{
    auto demo = std::make_unique<QProcess>();
    QStringList arguments = {QStringLiteral("--port"),          QStringLiteral("0"),
                             QStringLiteral("--resource-port"), QStringLiteral("0"),
                             QStringLiteral("--socket-port"),   QStringLiteral("0")};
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

qint64 Area(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &free);
    return reply ? qint64(reply->width) * reply->height : 0;
}

// The client's main window: its largest visible one (its tray icon has the same name).
std::optional<xcb_window_t> WaitForWindow(xcb_connection_t* connection, qint64 pid)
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
        std::optional<xcb_window_t> largest;
        for (const QByteArray& id : search.readAllStandardOutput().trimmed().split('\n')) {
            const auto window = xcb_window_t(id.toULong());
            if (window != 0 && (!largest || Area(connection, window) > Area(connection, *largest)))
                largest = window;
        }
        if (largest)
            return largest;
        QTest::qWait(200);
    }
    return std::nullopt;
}

uint8_t MapState(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &free);
    return reply ? reply->map_state : uint8_t(XCB_MAP_STATE_UNMAPPED);
}

// Presses F9 and waits for the window's state to change; nothing when it did not.
std::optional<Toggle> PressF9(xcb_connection_t* connection, xcb_window_t window)
{
    const uint8_t before = MapState(connection, window);
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"),
                                                  QStringLiteral("0"), QStringLiteral("F9")});
    const double sentMs = timer.nsecsElapsed() / 1e6;
    while (timer.elapsed() < kToggleDeadlineMs) {
        if (MapState(connection, window) != before) {
            const double ms = timer.nsecsElapsed() / 1e6;
            return Toggle{std::max(0.0, ms - sentMs), ms};
        }
        usleep(500);
    }
    return std::nullopt;
}

void SampleMemory(qint64 pid, Figures& figures)
{
    qint64 engine = 0;
    for (const qint64 process : ProcessTree(pid)) {
        if (process == pid)
            figures.clientKiB = std::max(figures.clientKiB, ProportionalSetKiB(process));
        else
            engine += ProportionalSetKiB(process);
    }
    figures.engineKiB = std::max(figures.engineKiB, engine);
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
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(BuildFile(QStringLiteral("vesk")), {});
    Figures figures;
    // F9 reaches it only once it holds the system-wide keys; a client before it may still
    // have held them a moment ago. Its main window is up by then: a smaller one may be shown
    // before.
    QByteArray said;
    const bool holdsKeys = QTest::qWaitFor(
        [&] {
            said += client.readAll();
            return said.contains("holds the system-wide keys");
        },
        kStartDeadlineMs);
    const std::optional<xcb_window_t> window =
        holdsKeys ? WaitForWindow(connection, client.processId()) : std::nullopt;
    if (window) {
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < seconds * 1000) {
            if (const std::optional<Toggle> toggle = PressF9(connection, *window)) {
                figures.toggleMs.append(toggle->ms);
                figures.boundMs.append(toggle->boundMs);
            } else {
                ++figures.unanswered;
            }
            SampleMemory(client.processId(), figures);
            QTest::qWait(kPauseMs);
        }
        // The window ends shown.
        if (MapState(connection, *window) != XCB_MAP_STATE_VIEWABLE)
            PressF9(connection, *window);
    }
    figures.clientPeakKiB = PeakResidentKiB(client.processId());
    const QList<qint64> tree = ProcessTree(client.processId());
    client.terminate();
    if (!client.waitForFinished(10000))
        client.kill();
    // Nothing of this client may still be there when the next starts.
    (void)QTest::qWaitFor(
        [&] {
            return std::none_of(tree.begin(), tree.end(),
                                [](qint64 pid) { return ProcessorTicks(pid) > 0; });
        },
        10000);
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
    const QStringList chosen = QCoreApplication::arguments().mid(2);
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
    std::printf("%-16s %4s %9s %9s %9s %9s %11s %11s %11s\n", "fault", "F9s", "median", "p90",
                "max", "bound", "client PSS", "client peak", "engine PSS");
    for (const Fault& fault : faults) {
        const QByteArray name = fault.name.isEmpty() ? "none" : fault.name.toUtf8();
        if (!chosen.isEmpty() && !chosen.contains(QString::fromUtf8(name)))
            continue;
        if (fault.socket && geteuid() != 0) {
            std::printf("%-16s needs root for port 843\n", name.constData());
            continue;
        }
        const std::optional<Figures> figures = Measure(fault, seconds, connection);
        if (!figures) {
            std::printf("%-16s the platform did not start\n", name.constData());
            continue;
        }
        std::printf("%-16s %4lld %6.1f ms %6.1f ms %6.1f ms %6.1f ms %7lld MiB %7lld MiB "
                    "%7lld MiB%s\n",
                    name.constData(), qlonglong(figures->toggleMs.size()),
                    Percentile(figures->toggleMs, 0.5), Percentile(figures->toggleMs, 0.9),
                    Percentile(figures->toggleMs, 1.0), Percentile(figures->boundMs, 1.0),
                    qlonglong(figures->clientKiB / 1024), qlonglong(figures->clientPeakKiB / 1024),
                    qlonglong(figures->engineKiB / 1024),
                    figures->unanswered > 0 ? "  (F9 unanswered within 5 s)" : "");
        std::fflush(stdout);
    }
    xcb_disconnect(connection);
    return 0;
}
