// The client beside Chromium on the same Flash game page with the same emulator files, in the
// same run: processor use and memory while the game plays, and the time to the game's first
// Flash frame on a cold start (fresh profile), after F5, and on a warm start (the same
// profile again). Rounds alternate which browser goes first; medians are printed.
//
// With --soak MINUTES both play side by side for that long instead, F9 and back every five
// minutes, F5 every fifteen; the memory and processor use over time go to soak.csv and
// soak.png in the --out folder.
//
// Run on a display, after building (Chromium from Debian's chromium package):
//   build/bench/vesk-bench-flashgame [--rounds N] [--chromium BINARY] [--client BINARY]
//                                    [--lobby-only]
//   build/bench/vesk-bench-flashgame --soak 60 --out docs [--client-under "heaptrack -o FILE"]
// Nothing else may draw the demo game's sky on the screen meanwhile.

#include "flashgamesite.h"
#include "flashgamesoak.h"
#include "soakchart.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kStartDeadlineMs = 60000;
constexpr int kCpuWindowMs = 10000;
constexpr int kSettleMs = 2000;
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

struct Usage {
    double cpu = -1; // percent of a core
    double pss = -1; // MiB
};

Usage WhilePlaying(qint64 pid)
{
    QTest::qWait(kSettleMs);
    const double before = TreeProcessorSeconds(pid);
    QTest::qWait(kCpuWindowMs);
    return {100.0 * (TreeProcessorSeconds(pid) - before) / (kCpuWindowMs / 1000.0),
            TreeProportionalMiB(pid)};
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

Figures Measure(const Browser& browser, const GameSite& site, bool lobbyOnly)
{
    Figures figures;
    QTemporaryDir profile;
    if (lobbyOnly) {
        figures.lobby = ChooseServer(browser, site, profile.path());
        return figures;
    }
    const QString url = site.GameUrl(browser.needsLoader);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    figures.cold = FirstFrame(site, [&] { browser.start(process, profile.path(), url); });
    if (figures.cold) {
        figures.usage = WhilePlaying(process.processId());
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

void Compare(const GameSite& site, const QList<Browser>& browsers, int rounds, bool lobbyOnly)
{
    QList<double> cold[2], reload[2], warm[2], cpu[2], pss[2], lobby[2];
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < browsers.size(); ++turn) {
            const int which = (round + turn) % int(browsers.size());
            if (!browsers[which].installed) {
                std::printf("round %d %-8s not installed\n", round + 1,
                            qPrintable(browsers[which].name));
                continue;
            }
            const Figures figures = Measure(browsers[which], site, lobbyOnly);
            std::printf("round %d %-8s cold %6.0f ms  F5 %6.0f ms  warm %6.0f ms  CPU %5.1f %%"
                        "  PSS %5.0f MiB\n",
                        round + 1, qPrintable(browsers[which].name), figures.cold.value_or(-1),
                        figures.reload.value_or(-1), figures.warm.value_or(-1), figures.usage.cpu,
                        figures.usage.pss);
            std::printf("        lobby click to first frame %6.0f ms (to navigation %4.0f ms),"
                        " then CPU %5.1f %%  PSS %5.0f MiB: %s\n",
                        figures.lobby.frame.value_or(-1), figures.lobby.navigation.value_or(-1),
                        figures.lobby.usage.cpu, figures.lobby.usage.pss,
                        qPrintable(figures.lobby.timeline));
            std::fflush(stdout);
            for (auto [list, value] :
                 {std::pair{&cold[which], figures.cold}, std::pair{&reload[which], figures.reload},
                  std::pair{&warm[which], figures.warm},
                  std::pair{&lobby[which], figures.lobby.frame}}) {
                if (value)
                    list->append(*value);
            }
            if (figures.usage.cpu >= 0) {
                cpu[which].append(figures.usage.cpu);
                pss[which].append(figures.usage.pss);
            }
        }
    }
    std::printf("\nmedians (spread) of %d rounds   client                   Chromium"
                "            client/Chromium\n",
                rounds);
    PrintRow("CPU while playing", cpu[0], cpu[1], "%");
    PrintRow("PSS while playing", pss[0], pss[1], "MiB");
    PrintRow("first frame, cold", cold[0], cold[1], "ms");
    PrintRow("first frame, after F5", reload[0], reload[1], "ms");
    PrintRow("first frame, warm", warm[0], warm[1], "ms");
    PrintRow("lobby click to frame", lobby[0], lobby[1], "ms");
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
    parser.addOptions({rounds, chromium, soak, out, under, client, lobbyOnly});
    parser.process(app);

    const GameSite site;
    const QStringList wrapper = QProcess::splitCommand(parser.value(under));
    QList<Browser> browsers = {Client(parser.value(client), wrapper)};
    if (wrapper.isEmpty())
        browsers << Chromium(parser.value(chromium));
    if (parser.isSet(soak))
        return RunSoak(site, browsers, std::max(1, parser.value(soak).toInt()), parser.value(out));
    Compare(site, browsers, std::max(1, parser.value(rounds).toInt()), parser.isSet(lobbyOnly));
    return 0;
}
