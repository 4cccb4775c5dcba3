// What the client's route for Flash movies costs a request on loopback, beside the browser's own
// CORS fetch in the same client and in Chromium: a page of one origin asks a server of another
// origin (which sends CORS headers and grants every domain in its crossdomain.xml) for a small
// text and for the echo of a 1 KiB body, many times in a row, the browser's way and the way the
// emulator's requests go; and the echo of 64 bytes over a movie's socket to a TCP server: in the
// client through its socket bridge, offered by the master socket policy on port 843 (so that
// row needs root), in Chromium through a WebSocket bridge of the bench's own. Medians and 90th
// percentiles per request are printed.
//
// Run on a display, after building (Chromium from Debian's chromium package):
//   build/bench/vesk-bench-flashnetwork [requests] [chromium binary]

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kDeadlineMs = 180000;

// Measures after the load, then reports each kind's median and 90th percentile. The emulator's
// requests are told by the emulator's script address on the call stack, which eval's sourceURL
// gives the function here.
QByteArray BenchPage(const QString& data, int requests, quint16 echoPort, const QString& bridge)
{
    return QStringLiteral(R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><script>
var DATA = '%1', N = %2, ECHO_PORT = %3, BRIDGE = '%4';
var emulatorFetch = eval('(function (url, init) { return fetch(url, init); })\n//# sourceURL=vesk-flash:/bench.js');
var body = new Uint8Array(1024).map(function (_, i) { return i; });
async function timed(request) {
  var start = performance.now();
  var answer = await request();
  await answer.arrayBuffer();
  return performance.now() - start;
}
// Latency one request at a time, and the time a request takes when 16 are on their way at once.
async function measure(kind, request) {
  for (var w = 0; w < 10; ++w) await timed(request);
  var times = [];
  for (var i = 0; i < N; ++i)
    times.push(await timed(request));
  times.sort(function (a, b) { return a - b; });
  var start = performance.now();
  for (var sent = 0; sent < N; sent += 16)
    await Promise.all(Array.from({length: 16}, function () { return timed(request); }));
  var each = (performance.now() - start) / (Math.ceil(N / 16) * 16);
  await fetch('/report?kind=' + kind + '&median=' + times[N >> 1] + '&p90=' + times[Math.floor(N * 0.9)] + '&each=' + each);
}
// The client offers its bridge for the echo server's port; elsewhere the bench's own serves.
function socketAddress() {
  return new Promise(function (resolve) {
    var request = new XMLHttpRequest();
    request.open('GET', 'vesk-flash-net:/sockets?movie=');
    request.onload = function () {
      var offered = JSON.parse(request.responseText).filter(function (host) {
        return host.ports.some(function (range) {
          return range[0] <= ECHO_PORT && ECHO_PORT <= range[1];
        });
      });
      resolve(offered.length ? offered[0].proxyUrlBeforePort + ECHO_PORT : null);
    };
    request.onerror = function () { resolve(BRIDGE); };
    request.send();
  });
}
async function measureSocket() {
  var address = await socketAddress();
  if (!address)
    return;
  var socket = new WebSocket(address);
  socket.binaryType = 'arraybuffer';
  await new Promise(function (resolve) { socket.onopen = resolve; });
  var message = new Uint8Array(64);
  var echo = function () {
    return new Promise(function (resolve) {
      socket.onmessage = resolve;
      socket.send(message);
    });
  };
  var times = [];
  for (var i = 0; i < N + 10; ++i) {
    var start = performance.now();
    await echo();
    if (i >= 10)
      times.push(performance.now() - start);
  }
  socket.close();
  times.sort(function (a, b) { return a - b; });
  await fetch('/report?kind=socket-echo&median=' + times[N >> 1] + '&p90=' + times[Math.floor(N * 0.9)]);
}
window.onload = async function () {
  var get = {method: 'GET'};
  var post = {method: 'POST', body: body, headers: {'Content-Type': 'application/octet-stream'}};
  await measure('browser-get', function () { return fetch(DATA + '/data', get); });
  await measure('route-get', function () { return emulatorFetch(DATA + '/data', get); });
  await measure('browser-post', function () { return fetch(DATA + '/echo', post); });
  await measure('route-post', function () { return emulatorFetch(DATA + '/echo', post); });
  await measureSocket();
  await fetch('/report?kind=done');
};
</script></body></html>)")
        .arg(data)
        .arg(requests)
        .arg(echoPort)
        .arg(bridge)
        .toUtf8();
}

// The data server: keep-alive HTTP/1.1 without Nagle's delay, so the figures are the
// browsers' own cost, not the server's. It answers /crossdomain.xml (every domain granted),
// /data, the echo of a POST's body at /echo, and the CORS preflight, all with CORS headers.
class DataServer {
public:
    DataServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [socket, buffer] { Serve(*socket, *buffer); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 Port() const { return m_server.serverPort(); }

private:
    static void Serve(QTcpSocket& socket, QByteArray& buffer)
    {
        buffer += socket.readAll();
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = buffer.left(headEnd);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer.size() < headEnd + 4 + length)
                return;
            const QByteArray body = buffer.mid(headEnd + 4, length);
            buffer.remove(0, headEnd + 4 + length);
            socket.write(Answer(head.left(head.indexOf(' ')), head.split(' ').value(1), body));
        }
    }

    static QByteArray Answer(const QByteArray& method, const QByteArray& path,
                             const QByteArray& body)
    {
        QByteArray content = "level=12&gold=3400";
        QByteArray type = "text/plain";
        if (path == "/crossdomain.xml") {
            content =
                "<cross-domain-policy><allow-access-from domain=\"*\"/></cross-domain-policy>";
            type = "text/x-cross-domain-policy";
        } else if (path == "/echo") {
            content = method == "OPTIONS" ? QByteArray() : body;
            type = "application/octet-stream";
        }
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
               "\r\nAccess-Control-Allow-Origin: *\r\nAccess-Control-Allow-Headers: Content-Type"
               "\r\nContent-Length: " +
               QByteArray::number(content.size()) + "\r\n\r\n" + content;
    }

    QTcpServer m_server;
};

// A TCP server that sends back what it gets; with the master socket policy on port 843 that
// grants its port to every domain, where the bench may open that port.
class EchoServer {
public:
    EchoServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [socket] { socket->write(socket->readAll()); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_policy, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_policy.nextPendingConnection()) {
                socket->write("<cross-domain-policy><allow-access-from domain=\"*\" to-ports=\"" +
                              QByteArray::number(Port()) + "\"/></cross-domain-policy>" + '\0');
                socket->disconnectFromHost();
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!m_policy.listen(QHostAddress::LocalHost, 843))
            std::printf("no master socket policy on port 843 (%s): the client has no socket row\n",
                        qPrintable(m_policy.errorString()));
    }
    quint16 Port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    QTcpServer m_policy;
};

// What a site offers a browser without the client: a WebSocket carried to the TCP server.
class WebSocketBridge {
public:
    explicit WebSocketBridge(quint16 target)
        : m_server(QStringLiteral("bench"), QWebSocketServer::NonSecureMode)
    {
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this, target] {
            while (QWebSocket* client = m_server.nextPendingConnection()) {
                auto* server = new QTcpSocket(client);
                server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(client, &QWebSocket::binaryMessageReceived, server,
                                 [server](const QByteArray& message) { server->write(message); });
                QObject::connect(server, &QTcpSocket::readyRead, client, [client, server] {
                    client->sendBinaryMessage(server->readAll());
                });
                QObject::connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
                server->connectToHost(QHostAddress::LocalHost, target);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString Url() const { return QStringLiteral("ws://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    QWebSocketServer m_server;
};

struct Figure {
    double median = 0, p90 = 0, eachOf16 = 0;
};

// The page's origin, where the figures come back, and the data server of another origin.
class Sites {
public:
    explicit Sites(int requests)
    {
        const QByteArray page = BenchPage(QStringLiteral("http://127.0.0.1:%1").arg(m_data.Port()),
                                          requests, m_echo.Port(), m_bridge.Url());
        m_page.route(QStringLiteral("/bench"),
                     [page] { return QHttpServerResponse("text/html", page); });
        m_page.route(QStringLiteral("/report"), [this](const QHttpServerRequest& request) {
            const QUrlQuery query(request.url());
            m_figures.insert(query.queryItemValue(QStringLiteral("kind")),
                             {query.queryItemValue(QStringLiteral("median")).toDouble(),
                              query.queryItemValue(QStringLiteral("p90")).toDouble(),
                              query.queryItemValue(QStringLiteral("each")).toDouble()});
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
        });
        m_pagePort = m_page.listen(QHostAddress::LocalHost);
    }

    QString PageUrl() const { return QStringLiteral("http://127.0.0.1:%1/bench").arg(m_pagePort); }
    QHash<QString, Figure>& Figures() { return m_figures; }

private:
    DataServer m_data;
    EchoServer m_echo;
    WebSocketBridge m_bridge{m_echo.Port()};
    QHttpServer m_page;
    quint16 m_pagePort = 0;
    QHash<QString, Figure> m_figures;
};

bool Run(Sites& sites, const QString& program, const QStringList& arguments,
         const QProcessEnvironment& environment)
{
    sites.Figures().clear();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool done = QTest::qWaitFor(
        [&] { return sites.Figures().contains(QStringLiteral("done")); }, kDeadlineMs);
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    return done;
}

void Print(const char* browser, const QHash<QString, Figure>& figures)
{
    for (const char* kind :
         {"browser-get", "route-get", "browser-post", "route-post", "socket-echo"}) {
        const auto found = figures.constFind(QLatin1String(kind));
        if (found == figures.constEnd())
            continue;
        std::printf("%-9s %-13s median %7.3f ms   p90 %7.3f ms", browser, kind, found->median,
                    found->p90);
        if (found->eachOf16 > 0)
            std::printf("   16 at once %7.3f ms each", found->eachOf16);
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int requests = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 300;
    const QString chromium =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/bin/chromium");
    Sites sites(requests);

    QTemporaryDir home;
    QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
    client.insert(QStringLiteral("VESK_LANDING_PAGE_URL"), sites.PageUrl());
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        client.insert(QLatin1String(name), home.path() + u'/' + QLatin1String(name));
    if (Run(sites, QCoreApplication::applicationDirPath() + QStringLiteral("/../vesk"), {}, client))
        Print("client", sites.Figures());
    else
        std::printf("client    did not finish\n");

    if (!QFileInfo(chromium).isExecutable()) {
        std::printf("Chromium  not installed\n");
        return 0;
    }
    QTemporaryDir profile;
    QStringList arguments = {QStringLiteral("--user-data-dir=") + profile.path(),
                             QStringLiteral("--no-first-run"),
                             QStringLiteral("--test-type"),
                             QStringLiteral("--disable-background-networking"),
                             QStringLiteral("--disable-component-update"),
                             QStringLiteral("--disable-sync"),
                             sites.PageUrl()};
    if (geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));
    // Chromium has no route: its "route" rows are its own fetch() again.
    if (Run(sites, chromium, arguments, QProcessEnvironment::systemEnvironment()))
        Print("Chromium", sites.Figures());
    else
        std::printf("Chromium  did not finish\n");
    return 0;
}
