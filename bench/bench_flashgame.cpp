// The client beside Chromium on the same Flash game page with the same emulator files, in the
// same run: processor use while the game plays, and the time from the page's navigation to
// its first Flash frame on a cold start (fresh profile), after F5, and on a warm start (the
// same profile again). Rounds alternate which browser goes first; medians are printed.
//
// Run on a display, after building (Chromium from Debian's chromium package):
//   build/bench/vesk-bench-flashgame [rounds] [chromium binary]
// Nothing else may draw the demo game's sky on the screen meanwhile.

#include "processes.h"

#include "flash/cjkfont.h"
#include "flash/ruffleconfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QJsonDocument>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

constexpr QRgb kSky = 0xff12344d; // the demo game's sky
constexpr int kStartDeadlineMs = 60000;
constexpr int kCpuWindowMs = 10000;
constexpr int kSettleMs = 2000;

// The build folder: the bench lives in its bench/ folder.
QString BuildFile(const QString& path)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../") + path;
}

// A game page as sites build them: the movie in a decorated area. With loader, the page
// brings the emulator itself, in its head, as a site does for a browser without it.
QByteArray GamePage(const QByteArray& loader)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><link rel=\"icon\" "
           "href=\"data:,\">" +
           loader +
           "<script>fetch('/report?origin=' + performance.timeOrigin);</script>"
           "<style>html, body { height: 100%; margin: 0; background: #200808; }"
           " .game { width: 800px; height: 500px; margin: 40px auto;"
           " background: radial-gradient(circle at 50% 45%, #3b1010, #0b0303 75%);"
           " box-shadow: 0 0 24px rgba(0, 0, 0, 0.8), inset 0 0 60px rgba(0, 0, 0, 0.7); }"
           "</style></head><body><div class=\"game\"><embed src=\"/orvane.swf\""
           " type=\"application/x-shockwave-flash\" width=\"800\" height=\"500\"></div>"
           "</body></html>";
}

QByteArray EmulatorLoader(const std::optional<flash::CjkFont>& font)
{
    std::optional<flash::RuffleFont> served;
    if (font)
        served = flash::RuffleFont{QUrl(QStringLiteral("/fonts/cjk.ttc")), font->fullNames};
    const QJsonObject config = flash::RuffleConfig(QUrl(QStringLiteral("/ruffle/")), served);
    return "<script>window.RufflePlayer = {config: " +
           QJsonDocument(config).toJson(QJsonDocument::Compact) +
           "};</script><script src=\"/ruffle/ruffle.js\"></script>";
}

QHttpServerResponse File(const QString& path, const QByteArray& type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    QHttpServerResponse response(type, file.readAll());
    // What a site serving the emulator well would send.
    response.setHeader("Cache-Control", "public, max-age=31536000, immutable");
    return response;
}

// The bench's own web site: the page with or without the emulator, its files, the movie, and
// where the page reports when its navigation started.
class Site {
public:
    Site()
    {
        const std::optional<flash::CjkFont> font = flash::SystemCjkFont();
        const QByteArray withLoader = GamePage(EmulatorLoader(font));
        const QByteArray withoutLoader = GamePage({});
        m_server.route(QStringLiteral("/game.php"), [=](const QHttpServerRequest& request) {
            const bool loader = QUrlQuery(request.url()).hasQueryItem(QStringLiteral("loader"));
            return QHttpServerResponse("text/html", loader ? withLoader : withoutLoader);
        });
        m_server.route(QStringLiteral("/ruffle/<arg>"), [](const QString& name) {
            return File(BuildFile(QStringLiteral("ruffle/") + QFileInfo(name).fileName()),
                        name.endsWith(QLatin1String(".wasm")) ? "application/wasm"
                                                              : "text/javascript");
        });
        m_server.route(QStringLiteral("/fonts/cjk.ttc"),
                       [font] { return File(font ? font->file : QString(), "font/collection"); });
        m_server.route(QStringLiteral("/orvane.swf"), [] {
            return File(BuildFile(QStringLiteral("demo/flash/orvane.swf")),
                        "application/x-shockwave-flash");
        });
        m_server.route(QStringLiteral("/report"), [this](const QHttpServerRequest& request) {
            m_origins
                << QUrlQuery(request.url()).queryItemValue(QStringLiteral("origin")).toDouble();
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
        });
        m_port = m_server.listen(QHostAddress::LocalHost);
    }

    QString GameUrl(bool loader) const
    {
        return QStringLiteral("http://127.0.0.1:%1/game.php?serverid=S1%2")
            .arg(m_port)
            .arg(loader ? QStringLiteral("&loader=1") : QString());
    }
    // When the page's navigations started, epoch milliseconds, oldest first.
    const QList<double>& Origins() const { return m_origins; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QList<double> m_origins;
};

bool GameOnScreen()
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    int sky = 0;
    for (int y = 0; y < screen.height(); y += 4) {
        for (int x = 0; x < screen.width(); x += 4)
            sky += screen.pixel(x, y) == kSky;
    }
    return sky > 500;
}

// Milliseconds from the start of the navigation that navigate sets off until the game shows;
// nothing when that does not happen in time.
std::optional<double> FirstFrame(const Site& site, const std::function<void()>& navigate)
{
    const qsizetype reports = site.Origins().size();
    navigate();
    if (!QTest::qWaitFor([&] { return site.Origins().size() > reports; }, kStartDeadlineMs))
        return std::nullopt;
    // A reload keeps the old frame on the screen until the new page paints.
    if (!QTest::qWaitFor([] { return !GameOnScreen(); }, kStartDeadlineMs))
        return std::nullopt;
    if (!QTest::qWaitFor([] { return GameOnScreen(); }, kStartDeadlineMs))
        return std::nullopt;
    return double(QDateTime::currentMSecsSinceEpoch()) - site.Origins().last();
}

double CpuPercent(qint64 pid)
{
    const auto ticks = [pid] {
        qint64 sum = 0;
        for (const qint64 process : ProcessTree(pid))
            sum += ProcessorTicks(process);
        return sum;
    };
    QTest::qWait(kSettleMs);
    const qint64 before = ticks();
    QTest::qWait(kCpuWindowMs);
    return 100.0 * double(ticks() - before) / double(sysconf(_SC_CLK_TCK)) /
           (kCpuWindowMs / 1000.0);
}

struct Browser {
    QString name;
    std::function<void(QProcess&, const QString& profile)> start;
    bool installed = true;
};

Browser Client(const Site& site)
{
    return {QStringLiteral("client"), [&site](QProcess& process, const QString& profile) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("VESK_LANDING_PAGE_URL"), site.GameUrl(false));
                environment.insert(QStringLiteral("HOME"), profile);
                environment.insert(QStringLiteral("XDG_DATA_HOME"), profile + "/data");
                environment.insert(QStringLiteral("XDG_CACHE_HOME"), profile + "/cache");
                environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile + "/config");
                process.setProcessEnvironment(environment);
                process.start(BuildFile(QStringLiteral("vesk")), {});
            }};
}

Browser Chromium(const Site& site, const QString& binary)
{
    return {QStringLiteral("Chromium"),
            [&site, binary](QProcess& process, const QString& profile) {
                QStringList arguments = {QStringLiteral("--user-data-dir=") + profile,
                                         QStringLiteral("--no-first-run"),
                                         QStringLiteral("--no-default-browser-check"),
                                         QStringLiteral("--test-type"),
                                         QStringLiteral("--disable-background-networking"),
                                         QStringLiteral("--disable-component-update"),
                                         QStringLiteral("--disable-sync"),
                                         QStringLiteral("--start-maximized"),
                                         site.GameUrl(true)};
                if (geteuid() == 0)
                    arguments.prepend(QStringLiteral("--no-sandbox"));
                process.start(binary, arguments);
            },
            QFileInfo(binary).isExecutable()};
}

struct Figures {
    std::optional<double> cold, reload, warm;
    double cpu = -1;
};

void Stop(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    // The next start must not see this one's game still on the screen.
    (void)QTest::qWaitFor([] { return !GameOnScreen(); }, 10000);
}

Figures Measure(const Browser& browser, const Site& site)
{
    Figures figures;
    QTemporaryDir profile;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    figures.cold = FirstFrame(site, [&] { browser.start(process, profile.path()); });
    if (figures.cold) {
        figures.cpu = CpuPercent(process.processId());
        figures.reload = FirstFrame(site, [] {
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("F5")});
        });
    }
    Stop(process);
    QProcess again;
    again.setStandardOutputFile(QProcess::nullDevice());
    again.setStandardErrorFile(QProcess::nullDevice());
    figures.warm = FirstFrame(site, [&] { browser.start(again, profile.path()); });
    Stop(again);
    return figures;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintRow(const char* what, const QList<double>& client, const QList<double>& chromium,
              const char* unit)
{
    const double a = Median(client);
    const double b = Median(chromium);
    std::printf("%-22s %9.0f %-3s %9.0f %-3s   %5.2f\n", what, a, unit, b, unit,
                a >= 0 && b > 0 ? a / b : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const QString chromium =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/bin/chromium");
    Site site;
    const QList<Browser> browsers = {Client(site), Chromium(site, chromium)};

    QList<double> cold[2], reload[2], warm[2], cpu[2];
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (round + turn) % 2;
            if (!browsers[which].installed) {
                std::printf("round %d %-8s not installed\n", round + 1,
                            qPrintable(browsers[which].name));
                continue;
            }
            const Figures figures = Measure(browsers[which], site);
            std::printf("round %d %-8s cold %6.0f ms  F5 %6.0f ms  warm %6.0f ms  CPU %5.1f %%\n",
                        round + 1, qPrintable(browsers[which].name), figures.cold.value_or(-1),
                        figures.reload.value_or(-1), figures.warm.value_or(-1), figures.cpu);
            std::fflush(stdout);
            for (auto [list, value] :
                 {std::pair{&cold[which], figures.cold}, std::pair{&reload[which], figures.reload},
                  std::pair{&warm[which], figures.warm}}) {
                if (value)
                    list->append(*value);
            }
            if (figures.cpu >= 0)
                cpu[which].append(figures.cpu);
        }
    }
    std::printf("\nmedians of %d rounds          client       Chromium   client/Chromium\n",
                rounds);
    PrintRow("CPU while playing", cpu[0], cpu[1], "%");
    PrintRow("first frame, cold", cold[0], cold[1], "ms");
    PrintRow("first frame, after F5", reload[0], reload[1], "ms");
    PrintRow("first frame, warm", warm[0], warm[1], "ms");
    return 0;
}
