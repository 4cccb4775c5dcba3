// The client beside Chromium on the same Flash game page with the same emulator files, in the
// same run: processor use while the game plays, shown and hidden (F9 for the client,
// minimised for Chromium), split into the renderers' part and the rest, memory while it
// plays, and the time to the game's first
// Flash frame on a cold start (fresh profile), after F5, and on a warm start (the same
// profile again). Rounds alternate which browser goes first; medians are printed.
//
// With --soak MINUTES both play side by side for that long instead, F9 and back every five
// minutes, F5 every fifteen; the memory and processor use over time go to soak.csv and
// soak.png in the --out folder.
//
// Run on a display, after building (Chromium from Debian's chromium package):
//   build/bench/vesk-bench-flashgame [--rounds N] [--chromium BINARY] [--client BINARY]
//                                    [--lobby-only | --play-only]
//   build/bench/vesk-bench-flashgame --soak 60 --out docs [--client-under "heaptrack -o FILE"]
// Nothing else may draw the demo game's sky on the screen meanwhile.

#include "flashgamesite.h"
#include "flashgamesoak.h"
#include "soakchart.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kStartDeadlineMs = 60000;
constexpr int kCpuWindowMs = 10000;
constexpr int kSettleMs = 2000;
constexpr int kMovieWidth = 800;
// How long a player looks at the lobby before choosing a server, at the least.
constexpr int kLobbyShownMs = 5000;

// Milliseconds from the start of the navigation that navigate sets off until the game shows;
// nothing when that does not happen in time.
std::optional<double> FirstFrame(const GameSite& site, const std::function<void()>& navigate)
{
    const qsizetype reports = site.Origins().size();
    navigate();
    if (!QTest::qWaitFor([&] { return site.Origins().size() > reports; }, kStartDeadlineMs))
        return std::nullopt;
    // A reload keeps the old frame on the screen until the new page paints.
    if (!QTest::qWaitFor([] { return !GameOnScreen(); }, kStartDeadlineMs))
        return std::nullopt;
    if (!QTest::qWaitFor(GameOnScreen, kStartDeadlineMs))
        return std::nullopt;
    return double(QDateTime::currentMSecsSinceEpoch()) - site.Origins().last();
}

double Now()
{
    return double(QDateTime::currentMSecsSinceEpoch());
}

// Processor use over one measuring window, in percent of a core: a browser's whole process
// tree and its renderers' part; the rest is the browser's own process, with Chromium's GPU
// and utility processes.
struct Processor {
    double total = -1;
    double renderers = -1;
    double Rest() const { return total - renderers; }
};

Processor MeasureProcessor(qint64 pid)
{
    const QHash<qint64, ProcessorTime> before = TreeProcessorTimes(pid);
    QTest::qWait(kCpuWindowMs);
    const QHash<qint64, ProcessorTime> after = TreeProcessorTimes(pid);
    Processor use{0, 0};
    for (auto process = after.cbegin(); process != after.cend(); ++process) {
        const double used = process->seconds - before.value(process.key()).seconds;
        const double percent = 100.0 * used / (kCpuWindowMs / 1000.0);
        use.total += percent;
        // The engine of the client forks its renderers from its zygote, whose command line
        // they keep; the zygotes themselves do nothing meanwhile.
        if (process->kind == "renderer" || process->kind == "zygote")
            use.renderers += percent;
    }
    return use;
}

double LoadAverage()
{
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    return loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().split(' ').value(0).toDouble()
                                             : -1;
}

struct Usage {
    Processor shown;
    Processor hidden; // while the player has hidden the window
    double pss = -1;  // MiB, shown
    double load = -1; // the machine's load average as the measuring began
};

Usage WhilePlaying(qint64 pid)
{
    QTest::qWait(kSettleMs);
    Usage usage;
    usage.load = LoadAverage();
    usage.shown = MeasureProcessor(pid);
    usage.pss = TreeProportionalMiB(pid);
    return usage;
}

// The same, then hidden (F9, or minimised) for as long, and shown again.
Usage WhilePlayingShownAndHidden(const Browser& browser, qint64 pid)
{
    Usage usage = WhilePlaying(pid);
    QString window;
    if (!LargestWindow(pid, &window))
        return usage;
    HideBrowser(browser, window);
    // Its tray icon stays: the game is on screen while a window as wide as the movie is.
    const auto onScreen = [&] {
        const std::optional<QRect> shown = LargestWindow(pid);
        return shown && shown->width() >= kMovieWidth &&
               shown->intersects(QGuiApplication::primaryScreen()->geometry());
    };
    if (!QTest::qWaitFor([&] { return !onScreen(); }, kStartDeadlineMs))
        return usage;
    QTest::qWait(kSettleMs);
    usage.hidden = MeasureProcessor(pid);
    ShowBrowser(browser, window);
    (void)QTest::qWaitFor(GameOnScreen, kStartDeadlineMs);
    return usage;
}

struct FromLobby {
    std::optional<double> frame;      // from the click to the game's first frame
    std::optional<double> navigation; // from the click to the game page's navigation
    QString timeline;
    Usage usage; // while the game plays after the lobby
};

// The game started by a click on the lobby the browser has shown for a while.
FromLobby ChooseServer(const Browser& browser, const GameSite& site, const QString& profile)
{
    FromLobby result;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const int lobbies = site.LobbyLoads();
    browser.start(process, profile, site.LobbyUrl(browser.needsLoader));
    std::optional<QRect> window;
    if (QTest::qWaitFor([&] { return site.LobbyLoads() > lobbies; }, kStartDeadlineMs)) {
        QTest::qWait(kLobbyShownMs);
        window = LargestWindow(process.processId());
    }
    if (window) {
        const qsizetype reports = site.Origins().size();
        const qsizetype timelines = site.Timelines().size();
        const double click = Now();
        (void)Xdotool({QStringLiteral("mousemove"), QString::number(window->center().x()),
                       QString::number(window->center().y()), QStringLiteral("click"),
                       QStringLiteral("1")});
        if (QTest::qWaitFor([&] { return site.Origins().size() > reports; }, kStartDeadlineMs) &&
            QTest::qWaitFor(GameOnScreen, kStartDeadlineMs)) {
            result.frame = Now() - click;
            result.navigation = site.Origins().last() - click;
            if (QTest::qWaitFor([&] { return site.Timelines().size() > timelines; },
                                kStartDeadlineMs))
                result.timeline = site.Timelines().last();
            result.usage = WhilePlaying(process.processId());
        }
    }
    Stop(process);
    return result;
}

struct Figures {
    std::optional<double> cold, reload, warm;
    Usage usage;
    FromLobby lobby;
};

enum class Scope { Everything, LobbyOnly, PlayOnly };

Figures Measure(const Browser& browser, const GameSite& site, Scope scope)
{
    Figures figures;
    QTemporaryDir profile;
    if (scope == Scope::LobbyOnly) {
        figures.lobby = ChooseServer(browser, site, profile.path());
        return figures;
    }
    const QString url = site.GameUrl(browser.needsLoader);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    figures.cold = FirstFrame(site, [&] { browser.start(process, profile.path(), url); });
    if (figures.cold) {
        figures.usage = WhilePlayingShownAndHidden(browser, process.processId());
        if (scope == Scope::PlayOnly) {
            Stop(process);
            return figures;
        }
        figures.reload = FirstFrame(site, [] {
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("F5")});
        });
    }
    Stop(process);
    QProcess again;
    again.setStandardOutputFile(QProcess::nullDevice());
    again.setStandardErrorFile(QProcess::nullDevice());
    figures.warm = FirstFrame(site, [&] { browser.start(again, profile.path(), url); });
    Stop(again);
    figures.lobby = ChooseServer(browser, site, profile.path());
    return figures;
}

QString Spread(const QList<double>& values)
{
    if (values.isEmpty())
        return QStringLiteral("-");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1–%2").arg(*low, 0, 'f', 0).arg(*high, 0, 'f', 0);
}

void PrintRow(const char* what, const QList<double>& client, const QList<double>& chromium,
              const char* unit)
{
    const double a = Median(client);
    const double b = Median(chromium);
    std::printf("%-22s %7.0f %-3s (%11s) %7.0f %-3s (%11s)   %5.2f\n", what, a, unit,
                qPrintable(Spread(client)), b, unit, qPrintable(Spread(chromium)),
                a >= 0 && b > 0 ? a / b : 0.0);
}

// A round's processor use: all of it, then the renderers' part and the rest.
QString ProcessorText(const Processor& use)
{
    return QStringLiteral("%1 % (renderers %2, the rest %3)")
        .arg(use.total, 5, 'f', 1)
        .arg(use.renderers, 5, 'f', 1)
        .arg(use.Rest(), 5, 'f', 1);
}

// What the rounds measured of each browser, in the order the rows are printed.
struct Columns {
    QList<double> cpu, cpuRenderers, cpuRest, hidden, hiddenRenderers, hiddenRest, pss, cold,
        reload, warm, lobby;

    void Add(const Figures& figures)
    {
        for (auto [list, value] :
             {std::pair{&cold, figures.cold}, std::pair{&reload, figures.reload},
              std::pair{&warm, figures.warm}, std::pair{&lobby, figures.lobby.frame}}) {
            if (value)
                list->append(*value);
        }
        const Usage& usage = figures.usage;
        if (usage.shown.total >= 0) {
            cpu << usage.shown.total;
            cpuRenderers << usage.shown.renderers;
            cpuRest << usage.shown.Rest();
            pss << usage.pss;
        }
        if (usage.hidden.total >= 0) {
            hidden << usage.hidden.total;
            hiddenRenderers << usage.hidden.renderers;
            hiddenRest << usage.hidden.Rest();
        }
    }
};

void PrintRound(int round, const QString& name, const Figures& figures)
{
    std::printf("round %d %-8s cold %6.0f ms  F5 %6.0f ms  warm %6.0f ms  PSS %5.0f MiB"
                "  load %4.1f\n",
                round, qPrintable(name), figures.cold.value_or(-1), figures.reload.value_or(-1),
                figures.warm.value_or(-1), figures.usage.pss, figures.usage.load);
    std::printf("        CPU shown %s, hidden %s\n", qPrintable(ProcessorText(figures.usage.shown)),
                qPrintable(ProcessorText(figures.usage.hidden)));
    std::printf("        lobby click to first frame %6.0f ms (to navigation %4.0f ms),"
                " then CPU %5.1f %%  PSS %5.0f MiB  load %4.1f: %s\n",
                figures.lobby.frame.value_or(-1), figures.lobby.navigation.value_or(-1),
                figures.lobby.usage.shown.total, figures.lobby.usage.pss, figures.lobby.usage.load,
                qPrintable(figures.lobby.timeline));
    std::fflush(stdout);
}

void Compare(const GameSite& site, const QList<Browser>& browsers, int rounds, Scope scope)
{
    Columns columns[2];
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < browsers.size(); ++turn) {
            const int which = (round + turn) % int(browsers.size());
            if (!browsers[which].installed) {
                std::printf("round %d %-8s not installed\n", round + 1,
                            qPrintable(browsers[which].name));
                continue;
            }
            const Figures figures = Measure(browsers[which], site, scope);
            PrintRound(round + 1, browsers[which].name, figures);
            columns[which].Add(figures);
        }
    }
    std::printf("\nmedians (spread) of %d rounds   client                   Chromium"
                "            client/Chromium\n",
                rounds);
    const Columns& a = columns[0];
    const Columns& b = columns[1];
    PrintRow("CPU while playing", a.cpu, b.cpu, "%");
    PrintRow("  renderers", a.cpuRenderers, b.cpuRenderers, "%");
    PrintRow("  the rest", a.cpuRest, b.cpuRest, "%");
    PrintRow("CPU hidden", a.hidden, b.hidden, "%");
    PrintRow("  renderers", a.hiddenRenderers, b.hiddenRenderers, "%");
    PrintRow("  the rest", a.hiddenRest, b.hiddenRest, "%");
    PrintRow("PSS while playing", a.pss, b.pss, "MiB");
    PrintRow("first frame, cold", a.cold, b.cold, "ms");
    PrintRow("first frame, after F5", a.reload, b.reload, "ms");
    PrintRow("first frame, warm", a.warm, b.warm, "ms");
    PrintRow("lobby click to frame", a.lobby, b.lobby, "ms");
}

int RunSoak(const GameSite& site, const QList<Browser>& browsers, int minutes,
            const QString& folder)
{
    const QDir out(folder);
    const QList<SoakSample> samples =
        Soak(site, browsers, minutes, out.filePath(QStringLiteral("soak.csv")));
    if (samples.isEmpty())
        return 1;
    PrintSoakSummary(samples, browsers);
    QStringList names;
    for (const Browser& browser : browsers)
        names << browser.name;
    if (!DrawSoakChart(samples, names, out.filePath(QStringLiteral("soak.png")))) {
        std::fprintf(stderr, "cannot write the chart into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds."),
                                    QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption chromium(QStringLiteral("chromium"), QStringLiteral("Chromium."),
                                      QStringLiteral("binary"),
                                      QStringLiteral("/usr/bin/chromium"));
    const QCommandLineOption soak(QStringLiteral("soak"), QStringLiteral("Play this long."),
                                  QStringLiteral("minutes"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Soak's folder."),
                                 QStringLiteral("folder"), QStringLiteral("."));
    const QCommandLineOption under(QStringLiteral("client-under"),
                                   QStringLiteral("Start the client by this command (a "
                                                  "profiler), without Chromium beside it."),
                                   QStringLiteral("command"));
    const QCommandLineOption client(QStringLiteral("client"),
                                    QStringLiteral("The client (default: this build's)."),
                                    QStringLiteral("binary"));
    const QCommandLineOption lobbyOnly(QStringLiteral("lobby-only"),
                                       QStringLiteral("Measure only the start from the lobby."));
    const QCommandLineOption playOnly(
        QStringLiteral("play-only"),
        QStringLiteral("Measure only the processor and memory while the game plays."));
    parser.addOptions({rounds, chromium, soak, out, under, client, lobbyOnly, playOnly});
    parser.process(app);

    const GameSite site;
    const QStringList wrapper = QProcess::splitCommand(parser.value(under));
    QList<Browser> browsers = {Client(parser.value(client), wrapper)};
    if (wrapper.isEmpty())
        browsers << Chromium(parser.value(chromium));
    if (parser.isSet(soak))
        return RunSoak(site, browsers, std::max(1, parser.value(soak).toInt()), parser.value(out));
    const Scope scope = parser.isSet(lobbyOnly)  ? Scope::LobbyOnly
                        : parser.isSet(playOnly) ? Scope::PlayOnly
                                                 : Scope::Everything;
    Compare(site, browsers, std::max(1, parser.value(rounds).toInt()), scope);
    return 0;
}
