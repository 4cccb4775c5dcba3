#include "flashgamesite.h"

#include "processes.h"

#include "flash/cjkfont.h"
#include "flash/ruffleconfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QJsonDocument>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <unistd.h>

namespace {

constexpr QRgb kSky = 0xff12344d; // the demo game's sky

// The page reports when its navigation started, before anything else of it loads, and once
// the movie has shown its first frame, when each of the files it needed came (in
// milliseconds since the navigation started) and when the movie's data was there.
const QByteArray kReportOrigin =
    "<script>fetch('/report?origin=' + performance.timeOrigin);"
    "var marks = [];"
    "function mark(name) { marks.push(name + '=' + Math.round(performance.now())); }"
    "document.addEventListener('DOMContentLoaded', function () { mark('dom'); });"
    // The client's emulator reads its files through XMLHttpRequest, which resource timing
    // leaves out.
    "var open = XMLHttpRequest.prototype.open;"
    "XMLHttpRequest.prototype.open = function (method, url) {"
    "  var name = String(url).replace(/.*\\//, '').replace(/[?].*/, '').slice(0, 12);"
    "  var start = performance.now();"
    "  this.addEventListener('loadend', function () {"
    "    marks.push(name + '=' + Math.round(start) + '-' + Math.round(performance.now()));"
    "  });"
    "  return open.apply(this, arguments);"
    "};"
    "new MutationObserver(function (changes, observer) {"
    "  if (document.querySelector('ruffle-embed, ruffle-object, ruffle-player')) {"
    "    mark('player'); observer.disconnect(); }"
    "}).observe(document, {childList: true, subtree: true});"
    "document.addEventListener('loadedmetadata', function () { mark('metadata'); }, true);"
    "document.addEventListener('loadeddata', function () {"
    "  mark('data');"
    "  performance.getEntriesByType('resource').forEach(function (file) {"
    "    marks.push(file.name.replace(/.*\\//, '').replace(/[?].*/, '').slice(0, 12) + '='"
    "               + Math.round(file.startTime) + '-' + Math.round(file.responseEnd));"
    "  });"
    "  fetch('/timeline?' + encodeURIComponent(marks.join(' ')));"
    "}, true);</script>";

QByteArray PageHead(const QByteArray& loader)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><link rel=\"icon\" "
           "href=\"data:,\">" +
           loader;
}

// A game page as sites build them: the movie in a decorated area.
QByteArray GamePage(const QByteArray& loader)
{
    return PageHead(loader) + kReportOrigin +
           "<style>html, body { height: 100%; margin: 0; background: #200808; }"
           " .game { width: 800px; height: 500px; margin: 40px auto;"
           " background: radial-gradient(circle at 50% 45%, #3b1010, #0b0303 75%);"
           " box-shadow: 0 0 24px rgba(0, 0, 0, 0.8), inset 0 0 60px rgba(0, 0, 0, 0.7); }"
           "</style></head><body><div class=\"game\"><embed src=\"/orvane.swf\""
           " type=\"application/x-shockwave-flash\" width=\"800\" height=\"500\"></div>"
           "</body></html>";
}

// A lobby without Flash, as platforms build them: a click anywhere picks the server.
QByteArray LobbyPage(const QByteArray& loader, const QString& gameUrl)
{
    return PageHead(loader) +
           "<style>html, body { height: 100%; margin: 0; }"
           " a { display: block; height: 100%; background: #e8dcc0; color: #402010;"
           " font: 32px sans-serif; text-align: center; padding-top: 20%;"
           " box-sizing: border-box; }</style></head><body><a href=\"" +
           gameUrl.toUtf8() +
           "\">S1</a><script>addEventListener('load', function () { fetch('/lobby-loaded'); });"
           "</script></body></html>";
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

bool WantsLoader(const QHttpServerRequest& request)
{
    return QUrlQuery(request.url()).hasQueryItem(QStringLiteral("loader"));
}

QString LoaderQuery(bool loader)
{
    return loader ? QStringLiteral("&loader=1") : QString();
}

} // namespace

QString BuildFile(const QString& path)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../") + path;
}

GameSite::GameSite()
{
    const std::optional<flash::CjkFont> font = flash::SystemCjkFont();
    const QByteArray loader = EmulatorLoader(font);
    m_server.route(QStringLiteral("/game.php"), [=](const QHttpServerRequest& request) {
        return QHttpServerResponse("text/html",
                                   GamePage(WantsLoader(request) ? loader : QByteArray()));
    });
    m_server.route(QStringLiteral("/lobby.php"), [=, this](const QHttpServerRequest& request) {
        const bool wanted = WantsLoader(request);
        return QHttpServerResponse("text/html",
                                   LobbyPage(wanted ? loader : QByteArray(), GameUrl(wanted)));
    });
    m_server.route(QStringLiteral("/ruffle/<arg>"), [](const QString& name) {
        return File(BuildFile(QStringLiteral("ruffle/") + QFileInfo(name).fileName()),
                    name.endsWith(QLatin1String(".wasm")) ? "application/wasm" : "text/javascript");
    });
    m_server.route(QStringLiteral("/fonts/cjk.ttc"),
                   [font] { return File(font ? font->file : QString(), "font/collection"); });
    m_server.route(QStringLiteral("/orvane.swf"), [] {
        return File(BuildFile(QStringLiteral("demo/flash/orvane.swf")),
                    "application/x-shockwave-flash");
    });
    m_server.route(QStringLiteral("/lobby-loaded"), [this] {
        ++m_lobbyLoads;
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
    });
    m_server.route(QStringLiteral("/timeline"), [this](const QHttpServerRequest& request) {
        m_timelines << QUrl::fromPercentEncoding(request.url().query().toUtf8());
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
    });
    m_server.route(QStringLiteral("/report"), [this](const QHttpServerRequest& request) {
        m_origins << QUrlQuery(request.url()).queryItemValue(QStringLiteral("origin")).toDouble();
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
    });
    m_port = m_server.listen(QHostAddress::LocalHost);
}

QString GameSite::GameUrl(bool loader) const
{
    return QStringLiteral("http://127.0.0.1:%1/game.php?serverid=S1%2")
        .arg(m_port)
        .arg(LoaderQuery(loader));
}

QString GameSite::LobbyUrl(bool loader) const
{
    return QStringLiteral("http://127.0.0.1:%1/lobby.php?%2").arg(m_port).arg(LoaderQuery(loader));
}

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

void HideBrowser(const Browser& browser, const QString& window)
{
    if (browser.needsLoader)
        (void)Xdotool({QStringLiteral("windowminimize"), window});
    else
        (void)Xdotool({QStringLiteral("key"), QStringLiteral("F9")});
}

void ShowBrowser(const Browser& browser, const QString& window)
{
    if (browser.needsLoader)
        (void)Xdotool({QStringLiteral("windowactivate"), window});
    else
        (void)Xdotool({QStringLiteral("key"), QStringLiteral("F9")});
}

Browser Client(const QString& binary, const QStringList& wrapper)
{
    const QString client = binary.isEmpty() ? BuildFile(QStringLiteral("vesk")) : binary;
    return {QStringLiteral("client"), false,
            [client, wrapper](QProcess& process, const QString& profile, const QString& url) {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert(QStringLiteral("VESK_LANDING_PAGE_URL"), url);
                environment.insert(QStringLiteral("HOME"), profile);
                environment.insert(QStringLiteral("XDG_DATA_HOME"), profile + "/data");
                environment.insert(QStringLiteral("XDG_CACHE_HOME"), profile + "/cache");
                environment.insert(QStringLiteral("XDG_CONFIG_HOME"), profile + "/config");
                process.setProcessEnvironment(environment);
                if (wrapper.isEmpty())
                    process.start(client, {});
                else
                    process.start(wrapper.first(), wrapper.mid(1) << client);
            }};
}

Browser Chromium(const QString& binary)
{
    return {QStringLiteral("Chromium"), true,
            [binary](QProcess& process, const QString& profile, const QString& url) {
                QStringList arguments = {QStringLiteral("--user-data-dir=") + profile,
                                         QStringLiteral("--no-first-run"),
                                         QStringLiteral("--no-default-browser-check"),
                                         QStringLiteral("--test-type"),
                                         QStringLiteral("--disable-background-networking"),
                                         QStringLiteral("--disable-component-update"),
                                         QStringLiteral("--disable-sync"),
                                         QStringLiteral("--start-maximized"),
                                         url};
                if (geteuid() == 0)
                    arguments.prepend(QStringLiteral("--no-sandbox"));
                process.start(binary, arguments);
            },
            QFileInfo(binary).isExecutable()};
}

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

double TreeProcessorSeconds(qint64 root)
{
    qint64 ticks = 0;
    for (const qint64 process : ProcessTree(root))
        ticks += ProcessorTicks(process);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

QHash<qint64, ProcessorTime> TreeProcessorTimes(qint64 root)
{
    QHash<qint64, ProcessorTime> times;
    for (const qint64 process : ProcessTree(root))
        times.insert(process, {ProcessKind(process),
                               double(ProcessorTicks(process)) / double(sysconf(_SC_CLK_TCK))});
    return times;
}

double TreeProportionalMiB(qint64 root)
{
    qint64 kib = 0;
    for (const qint64 process : ProcessTree(root))
        kib += ProportionalSetKiB(process);
    return double(kib) / 1024.0;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::optional<QString> Xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<QRect> LargestWindow(qint64 pid, QString* id)
{
    const std::optional<QString> found =
        Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(pid)});
    std::optional<QRect> largest;
    for (const QString& window : found.value_or(QString()).split(u'\n', Qt::SkipEmptyParts)) {
        QHash<QString, int> shell;
        const QStringList lines =
            Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                .value_or(QString())
                .split(u'\n');
        for (const QString& line : lines)
            shell.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
        const QRect rect(shell.value(QStringLiteral("X")), shell.value(QStringLiteral("Y")),
                         shell.value(QStringLiteral("WIDTH")),
                         shell.value(QStringLiteral("HEIGHT")));
        if (!largest || rect.width() * rect.height() > largest->width() * largest->height()) {
            largest = rect;
            if (id)
                *id = window;
        }
    }
    return largest;
}
