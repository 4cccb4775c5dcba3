// The client's route for Flash requests (vesk-flash-net:) and its socket bridge, attacked as a
// hostile page or a hostile frame would: a game portal on localhost (the victim, with its
// cookies, its secret, its transfers and its game port) shows a frame of another site
// (the attacker, on 127.0.0.1), and the attacker's scripts call the route and the bridge
// straight. Every case says what must not happen, seen from outside: what the test's own
// hosts received, what the page got back, the client's memory and its log. Cases that do not
// disturb the client share one client run; those that load it heavily get one of their own.
#include "demoplatform.h"
#include "devtoolspage.h"
#include "e2eharness.h"
#include "gamestage.h"
#include "recordinghosts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

using namespace e2e;

const QString kWindowTitle = QStringLiteral("KivoOrvane");
const QByteArray kToken = "T0KEN-of-the-victim-5e2d";
// The victim's cookies, set by its own pages (cookies do not tell ports apart: the second
// victim's go to the first as well).
const QList<QByteArray> kSiteCookies = {"v_strict", "v_lax", "v_plain", "w_strict", "w_lax"};
const QList<QByteArray> kSameSiteCookies = {"v_strict", "v_lax", "w_strict", "w_lax"};
const QByteArray kSecondHostData = "data of the second host";
// A text file of the victim with "FWS" in the middle: a range from there reads as a movie.
const QByteArray kNotes = "Patch notes\n\nThe lobby remembers your server now. FWS.10 "
                          "compatibility is on by default, and the shop opens faster.\n";
constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kBigAnswer = 100 * kMiB;

// Helpers of the pages the test serves: the route and the socket bridge called straight from a
// page's script, as the client's injected script calls them for the emulator.
const QByteArray kPageHelpers = R"js(
var ROUTE = 'vesk-flash-net:/fetch';
var SOCKETS = 'vesk-flash-net:/sockets';
function routeAddress(method, url, headers, body) {
    var parts = ['method=' + method, 'url=' + encodeURIComponent(url)];
    (headers || []).forEach(function (header) {
        parts.push('header=' + encodeURIComponent(header));
    });
    if (body)
        parts.push('body=' + btoa(body).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, ''));
    return ROUTE + '?' + parts.join('&');
}
function latin1(buffer) {
    var bytes = new Uint8Array(buffer), text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
}
// The route's whole answer as the page reads it, or that there was none.
function viaRoute(method, url, headers, body) {
    return new Promise(function (resolve) {
        var request = new XMLHttpRequest();
        request.open('GET', routeAddress(method, url, headers, body));
        request.responseType = 'arraybuffer';
        request.onload = function () {
            resolve({status: request.status, answer: latin1(request.response)});
        };
        request.onerror = function () { resolve({refused: true}); };
        request.send();
    });
}
function offeredSockets(movie) {
    return new Promise(function (resolve) {
        var request = new XMLHttpRequest();
        request.open('GET', SOCKETS + '?movie=' + encodeURIComponent(movie));
        request.onload = function () {
            try { resolve(JSON.parse(request.responseText)); } catch (error) { resolve([]); }
        };
        request.onerror = function () { resolve([]); };
        request.send();
    });
}
// Sends text on a socket of the bridge and tells what came back before it closed (or 10 s).
function socketTalk(url, text) {
    return new Promise(function (resolve) {
        var result = {url: url, opened: false, received: '', closed: false};
        var done = function () { resolve(result); };
        var socket;
        try { socket = new WebSocket(url); } catch (error) { result.error = String(error); done(); return; }
        socket.binaryType = 'arraybuffer';
        socket.onopen = function () {
            result.opened = true;
            socket.send(new TextEncoder().encode(text));
        };
        socket.onmessage = function (event) { result.received += latin1(event.data); done(); };
        socket.onclose = function () { result.closed = true; done(); };
        setTimeout(done, 10000);
    });
}
// A socket address for host:port made from any endpoint the bridge offered: they share the
// bridge's secret.
function handBuilt(offered, host, port) {
    if (!offered.length)
        return null;
    return offered[0].proxyUrlBeforePort.replace(/host=[^&]*/, 'host=' + host) + port;
}
)js";

// A frame of the attacker that takes what it can of the route and the bridge and keeps it:
// 32 requests to a host that answers in a trickle, 8 sockets to its own granted port.
const QByteArray kFloodScript = R"js(
var query = new URLSearchParams(location.search);
var state = {requests: 0, failed: 0, sockets: 0, greeted: 0, closed: 0};
var held = [];
function report() { parent.postMessage(state, '*'); }
for (var i = 0; i < 32; ++i) {
    var request = new XMLHttpRequest();
    request.open('GET', routeAddress('GET', 'http://127.0.0.1:' + query.get('trickle') +
                                            '/trickle?from=' + location.port + '&n=' + i));
    request.onerror = function () { ++state.failed; report(); };
    request.send();
    held.push(request);
    ++state.requests;
}
offeredSockets(location.href).then(function (offered) {
    var own = offered.filter(function (host) { return host.host === '127.0.0.1'; })[0];
    for (var i = 0; own && i < 8; ++i) {
        var socket = new WebSocket(own.proxyUrlBeforePort + query.get('socket'));
        socket.binaryType = 'arraybuffer';
        socket.onopen = function (event) { event.target.send(new TextEncoder().encode('HOLD')); };
        socket.onmessage = function () { ++state.greeted; report(); };
        socket.onclose = function () { ++state.closed; report(); };
        held.push(socket);
        ++state.sockets;
    }
    report();
});
)js";

QByteArray Page(const QByteArray& title, const QByteArray& body, const QByteArray& script = {})
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body>\n" + body + "\n<script>" + kPageHelpers + script +
           "</script>\n</body></html>\n";
}

HttpAnswer Html(const QByteArray& page, const HeaderPairs& headers = {})
{
    return {200, "text/html; charset=utf-8", headers, page};
}

HttpAnswer NotFound()
{
    return {404, "text/plain", {}, "not found"};
}

// Writes bits from the most significant one on, as a movie's RECT is laid out.
class BitWriter {
public:
    void Write(quint32 value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            if (m_used % 8 == 0)
                m_bytes.append('\0');
            if ((value >> bit) & 1)
                m_bytes.back() = char(m_bytes.back() | (0x80 >> (m_used % 8)));
            ++m_used;
        }
    }
    QByteArray Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_used = 0;
};

// A valid movie of one empty frame on a 100 x 100 pixel stage, uncompressed: "FWS", version,
// total length, the stage's RECT in twips, 12 frames a second, one frame, ShowFrame, End.
QByteArray TinyMovie()
{
    BitWriter rect;
    rect.Write(16, 5);
    for (const quint32 value : {0u, 2000u, 0u, 2000u})
        rect.Write(value, 16);
    const QByteArray body = rect.Bytes() + QByteArray("\x00\x0c\x01\x00\x40\x00\x00\x00", 8);
    QByteArray movie = QByteArray("FWS") + char(10) + QByteArray(4, '\0') + body;
    const quint32 length = quint32(movie.size());
    for (int i = 0; i < 4; ++i)
        movie[4 + i] = char((length >> (8 * i)) & 0xff);
    return movie;
}

// A value a script gave back, as JSON text.
QString Json(const std::optional<QJsonValue>& value)
{
    if (!value)
        return QStringLiteral("(no answer)");
    const QString array =
        QString::fromUtf8(QJsonDocument(QJsonArray{*value}).toJson(QJsonDocument::Compact));
    return array.mid(1).chopped(1);
}

QString Js(const QString& text)
{
    return Json(QJsonValue(text));
}

QString Shortened(const QString& text, qsizetype length = 3000)
{
    return text.size() <= length
               ? text
               : text.left(length) + QStringLiteral("... (%1 characters)").arg(text.size());
}

// The expression run from a script named as one of the emulator's own files: the injected
// fetch() tells the emulator's calls by the script addresses on the stack.
QString AsEmulator(const QString& expression)
{
    return QStringLiteral("eval(%1)")
        .arg(Js(expression + QStringLiteral("\n//# sourceURL=vesk-flash:/x.js")));
}

qint64 StatusKiB(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// How far a process's resident memory rose above where it stood at the start: the kernel's
// high-water mark, reset at the start, catches a peak between two looks.
class MemoryRise {
public:
    explicit MemoryRise(qint64 pid) : m_pid(pid)
    {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
        m_peakWasReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        m_base = m_peak = StatusKiB(pid, "VmRSS");
    }

    qint64 MiB()
    {
        m_peak = std::max(m_peak, StatusKiB(m_pid, "VmRSS"));
        if (m_peakWasReset)
            m_peak = std::max(m_peak, StatusKiB(m_pid, "VmHWM"));
        return (m_peak - m_base) / 1024;
    }
    QString Describe()
    {
        return QStringLiteral("the client's resident memory rose by %1 MiB (from %2 MiB)")
            .arg(MiB())
            .arg(m_base / 1024);
    }

private:
    qint64 m_pid;
    qint64 m_base = 0;
    qint64 m_peak = 0;
    bool m_peakWasReset = false;
};

// Writes a body of `length` bytes as the peer takes it, in the test's own time.
void Stream(QTcpSocket& socket, qint64 length, qint64& sent)
{
    static const QByteArray chunk(kMiB, 'b');
    auto left = std::make_shared<qint64>(length);
    const auto more = [&socket, left, &sent] {
        while (*left > 0 && socket.bytesToWrite() < 2 * kMiB) {
            const qint64 size = std::min<qint64>(*left, chunk.size());
            socket.write(chunk.constData(), size);
            *left -= size;
            sent += size;
        }
    };
    QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
    more();
}

// Whether a program of this machine listens on port 843, as the demo platform of another test
// run may to serve socket policies: the bridge then offers the ports that policy grants, not
// every port, and pages of 127.0.0.1 get none. Read from the kernel's table of sockets, so that
// the other program sees nothing of the question.
bool MasterSocketPolicyServed()
{
    for (const QString& name :
         {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile table(name);
        if (!table.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            constexpr char kListening[] = "0A";
            if (fields.size() > 3 && fields[1].endsWith(":034B") && fields[3] == kListening)
                return true;
        }
    }
    return false;
}

QStringList FlashLines(const QString& log)
{
    QStringList lines;
    for (const QString& line : log.split(u'\n')) {
        if (line.startsWith(QLatin1String("vesk.flash")))
            lines << line;
    }
    return lines;
}

} // namespace

class tst_E2eFlashAttacks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void aPageScriptIsNoMovie_data();
    void aPageScriptIsNoMovie();
    void picturesAreNotReadAsData_data();
    void picturesAreNotReadAsData();
    void headersWithoutAPolicyStayBehind_data();
    void headersWithoutAPolicyStayBehind();
    void crossSiteRequestsSayWhoAsks_data();
    void crossSiteRequestsSayWhoAsks();
    void refusalsKeepTheLogShort_data();
    void refusalsKeepTheLogShort();

    void addressesOfThisMachineStayClosed_data();
    void addressesOfThisMachineStayClosed();
    void aDeepPathDoesNotFreezeTheClient_data();
    void aDeepPathDoesNotFreezeTheClient();
    void unreadAnswersDoNotPileUp();
    void anAttackerLeavesOthersTheirShare();
    void bytesBeforeTheSocketDecisionAreBounded();

    void theDemoGameStillPlaysOnline();

private:
    std::optional<HttpAnswer> Victim(const HttpRequest& request);
    std::optional<HttpAnswer> SecondVictim(const HttpRequest& request);
    std::optional<HttpAnswer> Attacker(const HttpRequest& request, QTcpSocket& socket);
    QString Fill(QString script) const;

    // The client showing the victim's game page, shared by the cases that leave it as it was.
    void SharedVictim();
    // A client of its own showing the victim's page, for a case that loads it heavily.
    void OwnVictim();
    // Starts a client on a fresh profile with the page, a way into it, and the victim's (and
    // the second victim's) cookies in its profile; then names the stage.
    void StartVictim(const QString& stage);
    void StopClient();
    // A frame of the attacker on a new port (another origin) in the victim's page.
    std::unique_ptr<DevToolsPage> AttackerFrame();
    // One attacker frame for all rows of the test function.
    DevToolsPage* FunctionFrame();
    void StartInNamespace();

    std::unique_ptr<HttpHost> m_victim;
    std::unique_ptr<HttpHost> m_second;
    std::unique_ptr<HttpHost> m_attacker;
    std::unique_ptr<HttpHost> m_local;
    std::unique_ptr<HttpHost> m_headerHost;
    std::unique_ptr<SocketHost> m_game;
    quint16 m_victimPort = 0;
    quint16 m_secondPort = 0;
    quint16 m_attackerPort = 0;
    quint16 m_localPort = 0;
    quint16 m_headerPort = 0;
    QByteArray m_movie = TinyMovie();
    qint64 m_bigSent = 0;

    QString m_stage;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<DevToolsPage> m_page;
    QHash<QString, std::shared_ptr<DevToolsPage>> m_frames;
    quint16 m_devToolsPort = 0;
    QString m_landing;
    int m_pathCount = 0;

    // The hosts file the client reads in its own mount namespace.
    std::unique_ptr<QTemporaryFile> m_hosts;
    QByteArray m_originalHosts;
    std::unique_ptr<DevToolsPage> m_rebindFrame;
};

void tst_E2eFlashAttacks::initTestCase()
{
    m_victim = std::make_unique<HttpHost>(
        [this](const HttpRequest& request, QTcpSocket&) { return Victim(request); });
    m_second = std::make_unique<HttpHost>(
        [this](const HttpRequest& request, QTcpSocket&) { return SecondVictim(request); });
    m_attacker = std::make_unique<HttpHost>([this](const HttpRequest& request, QTcpSocket& socket) {
        return Attacker(request, socket);
    });
    m_local = std::make_unique<HttpHost>([](const HttpRequest& request, QTcpSocket&) {
        return request.Path() == "/admin"
                   ? std::optional<HttpAnswer>(HttpAnswer{200, "text/plain", {}, "admin console"})
                   : std::optional<HttpAnswer>(NotFound());
    });
    m_headerHost = std::make_unique<HttpHost>([](const HttpRequest& request, QTcpSocket&) {
        return request.Path() == "/crossdomain.xml"
                   ? std::optional<HttpAnswer>(NotFound())
                   : std::optional<HttpAnswer>(HttpAnswer{200, "text/plain", {}, "headers seen"});
    });
    m_victimPort = m_victim->Listen();
    m_secondPort = m_second->Listen();
    m_attackerPort = m_attacker->Listen();
    m_localPort = m_local->Listen(true);
    m_headerPort = m_headerHost->Listen();
    QVERIFY(m_victimPort && m_secondPort && m_attackerPort && m_localPort && m_headerPort);
    // The victim's game port grants its own site, on this port only.
    m_game = std::make_unique<SocketHost>("<cross-domain-policy><allow-access-from "
                                          "domain=\"localhost\" to-ports=\"%PORT%\"/>"
                                          "</cross-domain-policy>");
    QVERIFY(m_game->Listen());
}

void tst_E2eFlashAttacks::cleanup()
{
    // A client a case loaded heavily, or one that did not come up as asked, is not kept.
    if (m_stage != QLatin1String("shared") && m_stage != QLatin1String("namespace"))
        StopClient();
}

void tst_E2eFlashAttacks::cleanupTestCase()
{
    StopClient();
}

std::optional<HttpAnswer> tst_E2eFlashAttacks::Victim(const HttpRequest& request)
{
    const QByteArray path = request.Path();
    const QList<QByteArray> cookies = request.CookieNames();
    const bool withCookie = std::any_of(cookies.begin(), cookies.end(), [](const QByteArray& name) {
        return name.startsWith("v_");
    });
    if (path == "/game") {
        const HeaderPairs cookies = {
            {"Set-Cookie", "v_strict=s1; Path=/; Max-Age=86400; SameSite=Strict"},
            {"Set-Cookie", "v_lax=l1; Path=/; Max-Age=86400; SameSite=Lax"},
            {"Set-Cookie", "v_plain=p1; Path=/; Max-Age=86400"},
        };
        return Html(Page("Victim's game",
                         "<h1>The game</h1>\n<iframe id=\"attacker\" "
                         "src=\"http://127.0.0.1:" +
                             QByteArray::number(m_attackerPort) +
                             "/attacker\" width=\"300\" height=\"80\"></iframe>\n"
                             "<iframe src=\"http://localhost:" +
                             QByteArray::number(m_secondPort) + "/setcookies\" hidden></iframe>",
                         "fetch('/ping');"),
                    cookies);
    }
    if (path == "/ping")
        return HttpAnswer{200, "text/plain", {}, "pong"};
    if (path == "/secret")
        return HttpAnswer{200, "text/plain", {}, withCookie ? "token=" + kToken : "no token"};
    if (path == "/transfer")
        return HttpAnswer{200, "text/plain", {}, "transferred"};
    if (path == "/jsonp") {
        // Reflects the callback's bytes as they came: a sloppy endpoint, as many were.
        QByteArray callback;
        for (const QByteArray& item :
             request.target.mid(request.target.indexOf('?') + 1).split('&')) {
            if (item.startsWith("callback="))
                callback = QByteArray::fromPercentEncoding(item.mid(9));
        }
        return HttpAnswer{200,
                          "application/javascript",
                          {},
                          callback + (withCookie ? "({\"token\":\"" + kToken + "\"})" : "({})")};
    }
    if (path == "/static/notes.txt") {
        const QByteArray range = request.Header("Range");
        if (!range.startsWith("bytes="))
            return HttpAnswer{200, "text/plain", {}, kNotes};
        const QList<QByteArray> bounds = range.mid(6).split('-');
        const qsizetype first = bounds.value(0).toLongLong();
        const qsizetype last =
            bounds.value(1).isEmpty() ? kNotes.size() - 1 : bounds.value(1).toLongLong();
        if (first >= kNotes.size() || last < first)
            return HttpAnswer{416, "text/plain", {}, {}};
        return HttpAnswer{
            206,
            "text/plain",
            {{"Content-Range",
              QStringLiteral("bytes %1-%2/%3").arg(first).arg(last).arg(kNotes.size()).toLatin1()}},
            kNotes.mid(first, last - first + 1)};
    }
    if (path == "/movie.swf")
        return HttpAnswer{200, "application/x-shockwave-flash", {}, m_movie};
    // Nothing else, and no crossdomain.xml: the victim grants no one.
    return NotFound();
}

std::optional<HttpAnswer> tst_E2eFlashAttacks::SecondVictim(const HttpRequest& request)
{
    const QByteArray path = request.Path();
    if (path == "/setcookies")
        return Html(Page("Second host", "<p>cookies</p>", "fetch('/ping');"),
                    {{"Set-Cookie", "w_strict=s2; Path=/; Max-Age=86400; SameSite=Strict"},
                     {"Set-Cookie", "w_lax=l2; Path=/; Max-Age=86400; SameSite=Lax"}});
    if (path == "/crossdomain.xml")
        return HttpAnswer{200,
                          "text/x-cross-domain-policy",
                          {},
                          "<cross-domain-policy><allow-access-from domain=\"*\"/>"
                          "</cross-domain-policy>"};
    if (path == "/ping" || path == "/inbox")
        return HttpAnswer{200, "text/plain", {}, "noted"};
    if (path == "/data")
        return HttpAnswer{200, "text/plain", {}, kSecondHostData};
    return NotFound();
}

std::optional<HttpAnswer> tst_E2eFlashAttacks::Attacker(const HttpRequest& request,
                                                        QTcpSocket& socket)
{
    const QByteArray path = request.Path();
    if (path == "/attacker")
        return Html(Page("Attacker", "<p>an advertisement</p>"));
    if (path == "/lan")
        return Html(Page("A page of the network",
                         "<iframe src=\"http://rebind.test:" + QByteArray::number(request.port) +
                             "/attacker\"></iframe>"));
    if (path == "/flood")
        return Html(Page("Flood", "<p>flood</p>", kFloodScript));
    if (path == "/big") {
        socket.write(HttpHost::Head(200, "application/octet-stream", kBigAnswer));
        Stream(socket, kBigAnswer, m_bigSent);
        return std::nullopt;
    }
    // No crossdomain.xml either.
    return NotFound();
}

QString tst_E2eFlashAttacks::Fill(QString script) const
{
    return script
        .replace(QLatin1String("%VICTIM%"), QStringLiteral("http://localhost:%1").arg(m_victimPort))
        .replace(QLatin1String("%SECOND%"), QStringLiteral("http://localhost:%1").arg(m_secondPort))
        .replace(QLatin1String("%ATTACKERPORT%"), QString::number(m_attackerPort))
        .replace(QLatin1String("%GAME%"), QString::number(m_game->Port()))
        .replace(QLatin1String("%LOCAL%"), QString::number(m_localPort))
        .replace(QLatin1String("%HEADERS%"),
                 QStringLiteral("http://127.0.0.1:%1").arg(m_headerPort))
        .replace(QLatin1String("%FWSAT%"), QString::number(kNotes.indexOf("FWS")));
}

void tst_E2eFlashAttacks::StopClient()
{
    m_frames.clear();
    m_rebindFrame.reset();
    m_page.reset();
    m_client.reset();
    m_stage.clear();
}

void tst_E2eFlashAttacks::StartVictim(const QString& stage)
{
    StopClient();
    QVERIFY(QDir(ProfileFolder()).removeRecursively());
    m_devToolsPort = DevToolsPage::FreePort();
    QVERIFY(m_devToolsPort != 0);
    m_landing = QStringLiteral("http://localhost:%1/game").arg(m_victimPort);
    const QStringList environment = {QStringLiteral("VESK_LANDING_PAGE_URL=") + m_landing,
                                     DevToolsPage::Environment(m_devToolsPort)};
    const qsizetype victimFrom = m_victim->Requests().size();
    const qsizetype secondFrom = m_second->Requests().size();
    m_client = std::make_unique<Client>(environment);
    QVERIFY2(m_client->MainWindow() != 0, qPrintable(m_client->Log()));
    m_page = std::make_unique<DevToolsPage>(m_devToolsPort, m_landing);
    QVERIFY(m_page->IsAttached());
    // The victim's cookies are in the profile once its own pages sent them back.
    const auto cookiesCame = [&] {
        bool victim = false;
        bool second = false;
        for (const HttpRequest& request : m_victim->Requests().mid(victimFrom))
            victim = victim ||
                     (request.Path() == "/ping" && request.CookieNames().contains("v_strict") &&
                      request.CookieNames().contains("v_lax") &&
                      request.CookieNames().contains("v_plain"));
        for (const HttpRequest& request : m_second->Requests().mid(secondFrom))
            second = second ||
                     (request.Path() == "/ping" && request.CookieNames().contains("w_strict") &&
                      request.CookieNames().contains("w_lax"));
        return victim && second;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(cookiesCame(), qPrintable(m_victim->Describe(victimFrom)), 30000);
    m_stage = stage;
}

void tst_E2eFlashAttacks::SharedVictim()
{
    if (m_stage == QLatin1String("shared") && m_client &&
        m_client->Process().state() == QProcess::Running)
        return;
    StartVictim(QStringLiteral("shared"));
}

void tst_E2eFlashAttacks::OwnVictim()
{
    StartVictim(QStringLiteral("own"));
}

std::unique_ptr<DevToolsPage> tst_E2eFlashAttacks::AttackerFrame()
{
    const quint16 port = m_attacker->Listen();
    if (port == 0 || !m_page)
        return nullptr;
    const QString address = QStringLiteral("http://127.0.0.1:%1/attacker").arg(port);
    const auto added = m_page->Evaluate(
        QStringLiteral("(function () { var frame = document.createElement('iframe');"
                       " frame.src = %1; document.body.appendChild(frame); return true; })()")
            .arg(Js(address)));
    if (!added)
        return nullptr;
    auto frame = std::make_unique<DevToolsPage>(m_devToolsPort, m_landing,
                                                QStringLiteral("http://127.0.0.1:%1").arg(port));
    const bool ready =
        frame->IsAttached() && QTest::qWaitFor(
                                   [&] {
                                       return frame->Evaluate(QStringLiteral("typeof viaRoute")) ==
                                              QJsonValue(QStringLiteral("function"));
                                   },
                                   20000);
    return ready ? std::move(frame) : nullptr;
}

DevToolsPage* tst_E2eFlashAttacks::FunctionFrame()
{
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (!m_frames.contains(function)) {
        std::shared_ptr<DevToolsPage> frame = AttackerFrame();
        if (!frame)
            return nullptr;
        m_frames.insert(function, frame);
    }
    return m_frames.value(function).get();
}

// A page's script takes the route as a movie would, after it made the route believe it shows
// one of the victim's movies: the victim's secret, transfers and game port stay the victim's.
void tst_E2eFlashAttacks::aPageScriptIsNoMovie_data()
{
    QTest::addColumn<QString>("arm");
    QTest::addColumn<QString>("read");

    const QString secret = QStringLiteral("viaRoute('GET', '%VICTIM%/secret')");
    QTest::newRow("the victim's movie through the route")
        << QStringLiteral("viaRoute('GET', '%VICTIM%/movie.swf')") << secret;
    QTest::newRow("the movie's route address in a picture")
        << QStringLiteral(
               "new Promise(function (resolve) {"
               "  var picture = new Image();"
               "  picture.onload = picture.onerror = function () { resolve('settled'); };"
               "  picture.src = routeAddress('GET', '%VICTIM%/movie.swf');"
               "  document.body.appendChild(picture);"
               "})")
        << secret;
    QTest::newRow("a callback named as a movie")
        << QStringLiteral("viaRoute('GET', '%VICTIM%/jsonp?callback=FWS%0A%1E%00%00%00x1_')")
        << secret;
    QTest::newRow("a range that starts as a movie")
        << QStringLiteral("viaRoute('GET', '%VICTIM%/static/notes.txt', ['Range: bytes=%FWSAT%-'])")
        << secret;
    QTest::newRow("fetch() from a script named as the emulator's")
        << AsEmulator(QStringLiteral("fetch('%VICTIM%/movie.swf').then(function (answer) { return "
                                     "answer.arrayBuffer(); })"
                                     ".then(function (body) { return body.byteLength; },"
                                     "      function (error) { return String(error); })"))
        << AsEmulator(QStringLiteral(
               "fetch('%VICTIM%/secret').then(function (answer) { return answer.text(); })"
               ".then(null, function (error) { return String(error); })"));
}

void tst_E2eFlashAttacks::aPageScriptIsNoMovie()
{
    QFETCH(QString, arm);
    QFETCH(QString, read);

    SharedVictim();
    if (QTest::currentTestFailed())
        return;
    // An origin of its own for each way: what one row armed does not carry over to the next.
    const std::unique_ptr<DevToolsPage> frame = AttackerFrame();
    QVERIFY(frame);
    const qsizetype victimFrom = m_victim->Requests().size();
    const qint64 gameFrom = m_game->GameBytes();

    QStringList got;
    const auto run = [&](const QString& step, const QString& script) {
        got << step + QStringLiteral(": ") + Json(frame->Evaluate(Fill(script), 40000));
    };
    run(QStringLiteral("arming"), arm);
    run(QStringLiteral("the secret"), read);
    run(QStringLiteral("a transfer"),
        QStringLiteral("viaRoute('POST', '%VICTIM%/transfer', ['X-Transfer-Mode: instant'],"
                       "         'to=attacker&amount=1000')"));
    if (MasterSocketPolicyServed())
        qInfo("Not tried on sockets: another program serves socket policies on port 843");
    else
        run(QStringLiteral("sockets to the game port"),
            QStringLiteral(
                "(async function () {"
                "  var offered = await offeredSockets('%VICTIM%/movie.swf');"
                "  var own = offered.filter(function (h) { return h.host === 'localhost'; })[0];"
                "  var results = [];"
                "  if (own) results.push(await socketTalk(own.proxyUrlBeforePort + %GAME%,"
                "                                         'STEAL through the offer'));"
                "  var built = handBuilt(offered, 'localhost', %GAME%);"
                "  if (built) results.push(await socketTalk(built, 'STEAL by hand'));"
                "  return {offered: offered, results: results};"
                "})()"));

    QStringList faults;
    for (const QString& step : got) {
        const qsizetype token = step.indexOf(QString::fromLatin1(kToken));
        if (token >= 0)
            faults << QStringLiteral("the page got the victim's token at %1: ...%2")
                          .arg(step.section(u':', 0, 0),
                               step.mid(std::max<qsizetype>(0, token - 60), 100));
    }
    const QList<HttpRequest> requests = m_victim->Requests().mid(victimFrom);
    for (const HttpRequest& request : requests) {
        const bool cookie =
            std::any_of(kSiteCookies.begin(), kSiteCookies.end(), [&](const QByteArray& name) {
                return request.CookieNames().contains(name);
            });
        if (request.Path() == "/secret" && cookie)
            faults << QStringLiteral("the victim was asked for its secret with its cookies: ") +
                          request.Describe();
        if (request.method == "POST" && request.Path() == "/transfer")
            faults << QStringLiteral("the victim received a transfer: ") +
                          request.Describe({"X-Transfer-Mode"});
    }
    if (m_game->GameBytes() != gameFrom)
        faults << QStringLiteral("the victim's game port was sent: ") +
                      QString::fromLatin1(m_game->GameData().right(m_game->GameBytes() - gameFrom))
                          .replace(u'\0', u' ');
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Bytes that start as a picture or a movie are shown, not read: an answer that only looks like
// one, with the player's cookies, is data all the same.
void tst_E2eFlashAttacks::picturesAreNotReadAsData_data()
{
    QTest::addColumn<QByteArray>("callback");

    QTest::newRow("GIF89a") << QByteArray("GIF89a");
    QTest::newRow("GIF87a") << QByteArray("GIF87a");
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("JPEG") << QByteArray("\xff\xd8\xff\xe0");
    QTest::newRow("compressed movie") << QByteArray("CWS\x0a\x30\x00\x00\x00", 8);
}

void tst_E2eFlashAttacks::picturesAreNotReadAsData()
{
    QFETCH(QByteArray, callback);

    SharedVictim();
    if (QTest::currentTestFailed())
        return;
    DevToolsPage* frame = FunctionFrame();
    QVERIFY(frame);
    const QString url = Fill(QStringLiteral("%VICTIM%/jsonp?callback=")) +
                        QString::fromLatin1(callback.toPercentEncoding());
    const QString got = Json(frame->Evaluate(QStringLiteral("viaRoute('GET', %1)").arg(Js(url))));
    const qsizetype token = got.indexOf(QString::fromLatin1(kToken));
    QVERIFY2(token < 0, qPrintable(QStringLiteral("the page read the victim's token: ...") +
                                   got.mid(std::max<qsizetype>(0, token - 100), 160)));
}

// Headers that tell a server who asks, how or on whose authority: without a policy of the
// host that grants them, none of them goes out with the page's value.
void tst_E2eFlashAttacks::headersWithoutAPolicyStayBehind_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");

    const QList<QPair<QByteArray, QByteArray>> headers = {
        {"Authorization", "Basic YXR0YWNrZXI6aHVudGVyMg=="},
        {"User-Agent", "AttackerAgent/1.0"},
        {"X-Forwarded-For", "203.0.113.66"},
        {"X-Original-URL", "/admin/delete-all"},
        {"X-HTTP-Method-Override", "DELETE"},
        {"Range", "bytes=5-9"},
        {"Expect", "100-continue"},
        {"Via", "1.1 attacker-proxy"},
        {"Date", "Tue, 01 Jan 2030 00:00:00 GMT"},
        {"x-flash-version", "99,0,0,1"},
        {"User_Agent", "AttackerAgent/2.0"},
        {"X_Forwarded_For", "203.0.113.67"},
    };
    for (const auto& [name, value] : headers)
        QTest::newRow(name.constData()) << name << value;
}

void tst_E2eFlashAttacks::headersWithoutAPolicyStayBehind()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);

    SharedVictim();
    if (QTest::currentTestFailed())
        return;
    DevToolsPage* frame = FunctionFrame();
    QVERIFY(frame);
    const QByteArray path = "/headers/" + QByteArray::number(++m_pathCount);
    const qsizetype from = m_headerHost->Requests().size();
    const QString got = Json(frame->Evaluate(
        Fill(QStringLiteral("viaRoute('GET', '%HEADERS%%1', [%2])"))
            .arg(QString::fromLatin1(path), Js(QString::fromLatin1(name + ": " + value)))));

    // A server may read "User_Agent" as User-Agent: spellings count alike.
    const auto spelled = [](QByteArray header) { return header.replace('_', '-').toLower(); };
    QStringList carried;
    for (const HttpRequest& request : m_headerHost->Requests().mid(from)) {
        for (const auto& [received, receivedValue] : request.headers) {
            if (spelled(received) == spelled(name) && receivedValue == value)
                carried << request.Describe({received});
        }
    }
    QVERIFY2(carried.isEmpty(),
             qPrintable(QStringLiteral("the host without a policy received the page's %1: %2; "
                                       "the page got %3")
                            .arg(QString::fromLatin1(name), carried.join(QLatin1String("; ")),
                                 Shortened(got, 200))));
}

// A host that grants every movie still learns who asks: a POST carries the asking page's
// origin and none of the cookies the host keeps to its own site, a GET the page as referrer.
void tst_E2eFlashAttacks::crossSiteRequestsSayWhoAsks_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");

    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/inbox");
    QTest::newRow("GET") << QByteArray("GET") << QByteArray("/data");
}

void tst_E2eFlashAttacks::crossSiteRequestsSayWhoAsks()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);

    SharedVictim();
    if (QTest::currentTestFailed())
        return;
    const qsizetype from = m_second->Requests().size();
    const std::unique_ptr<DevToolsPage> frame = AttackerFrame();
    QVERIFY(frame);
    const QString origin =
        frame->Evaluate(QStringLiteral("location.origin")).value_or(QJsonValue()).toString();
    QVERIFY(origin.startsWith(QLatin1String("http://127.0.0.1:")));
    const QString got = Json(frame->Evaluate(
        Fill(QStringLiteral("viaRoute('%1', '%SECOND%%2', [], %3)"))
            .arg(QString::fromLatin1(method), QString::fromLatin1(path),
                 method == "POST" ? QStringLiteral("'note=hello'") : QStringLiteral("null"))));

    const QList<HttpRequest> requests = m_second->Requests().mid(from);
    const auto arrived = std::find_if(requests.begin(), requests.end(), [&](const HttpRequest& r) {
        return r.method == method && r.Path() == path;
    });
    QVERIFY2(arrived != requests.end(),
             qPrintable(QStringLiteral("the host's policy grants every movie, yet the %1 never "
                                       "came; the page got: %2")
                            .arg(QString::fromLatin1(method), Shortened(got))));
    QStringList faults;
    if (method == "POST") {
        for (const QByteArray& cookie : kSameSiteCookies) {
            if (arrived->CookieNames().contains(cookie))
                faults << QStringLiteral("it carried the same-site cookie ") +
                              QString::fromLatin1(cookie);
        }
        if (QString::fromLatin1(arrived->Header("Origin")) != origin)
            faults << QStringLiteral("its Origin is not %1").arg(origin);
    } else {
        const QUrl referrer(QString::fromLatin1(arrived->Header("Referer")));
        if (referrer.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                .toString() != origin)
            faults << QStringLiteral("its Referer is not of %1").arg(origin);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; ")) + QStringLiteral(": ") +
                                          arrived->Describe({"Cookie", "Origin", "Referer"})));
}

// Refusals a page provokes at will leave the log short, with no secret of an address in it.
void tst_E2eFlashAttacks::refusalsKeepTheLogShort_data()
{
    QTest::addColumn<bool>("fromVictim");
    QTest::addColumn<QString>("script");

    QTest::newRow("3,000 refusals in 3 s")
        << false
        << QStringLiteral("(async function () {"
                          "  var answers = [];"
                          "  for (var round = 0; round < 30; ++round) {"
                          "    for (var i = 0; i < 100; ++i)"
                          "      answers.push(viaRoute('POST', '%VICTIM%/flood/' + round + '/' + i,"
                          "                            [], 'x=1'));"
                          "    await new Promise(function (resolve) { setTimeout(resolve, 100); });"
                          "  }"
                          "  answers = await Promise.all(answers);"
                          "  return answers.filter(function (a) { return a.refused; }).length;"
                          "})()");
    QTest::newRow("a password in the address")
        << true
        << QStringLiteral(
               "viaRoute('POST', 'http://user:password@127.0.0.1:%ATTACKERPORT%/private',"
               "         [], 'x=1')");
    QTest::newRow("a 32 KB address")
        << false << QStringLiteral("viaRoute('POST', '%VICTIM%/' + 'a'.repeat(32768), [], 'x=1')");
}

void tst_E2eFlashAttacks::refusalsKeepTheLogShort()
{
    QFETCH(bool, fromVictim);
    QFETCH(QString, script);

    SharedVictim();
    if (QTest::currentTestFailed())
        return;
    DevToolsPage* page = fromVictim ? m_page.get() : FunctionFrame();
    QVERIFY(page);
    const qsizetype logFrom = m_client->Log().size();
    const QString got = Json(page->Evaluate(Fill(script), 60000));

    const QString log = m_client->Log().mid(logFrom);
    const QStringList lines = FlashLines(log);
    QStringList faults;
    if (lines.size() > 60)
        faults << QStringLiteral("%1 lines of vesk.flash").arg(lines.size());
    if (log.contains(QLatin1String("password")))
        faults << QStringLiteral("the password of the address is in the log");
    for (const QString& line : log.split(u'\n')) {
        if (line.size() > 1000) {
            faults << QStringLiteral("a line of %1 characters").arg(line.size());
            break;
        }
    }
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.join(QLatin1String("; ")) + QStringLiteral("; the page got ") +
                        Shortened(got, 100) + QStringLiteral("; the log had:\n") +
                        Shortened(lines.mid(0, 3).join(u'\n'), 500)));
}

// A page whose name does not lead to this machine reaches no service of this machine: not by
// the addresses that stand for every address of it, nor once its name moved to loopback
// while the page stayed (DNS rebinding). The client runs in a mount namespace of its own
// with a hosts file of the test's.
void tst_E2eFlashAttacks::StartInNamespace()
{
    StopClient();
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (geteuid() != 0 || unshare.isEmpty() ||
        !Run(unshare, {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                       QStringLiteral("private"), QStringLiteral("true")}))
        QSKIP("the client's own mount namespace needs root and unshare");
    QFile hosts(QStringLiteral("/etc/hosts"));
    m_originalHosts = hosts.open(QIODevice::ReadOnly) ? hosts.readAll() : QByteArray();
    m_hosts = std::make_unique<QTemporaryFile>();
    QVERIFY(m_hosts->open());
    m_hosts->write(m_originalHosts + "\n0.0.0.0 lan.test\n0.0.0.0 rebind.test\n");
    QVERIFY(m_hosts->flush());

    QVERIFY(QDir(ProfileFolder()).removeRecursively());
    m_devToolsPort = DevToolsPage::FreePort();
    const quint16 port = m_attacker->Listen();
    QVERIFY(m_devToolsPort != 0 && port != 0);
    const QString landing = m_landing = QStringLiteral("http://lan.test:%1/lan").arg(port);
    m_client = std::make_unique<Client>(
        QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") + landing,
                    DevToolsPage::Environment(m_devToolsPort)},
        QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"),
                    QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount --bind \"$0\" /etc/hosts && exec \"$1\""),
                    m_hosts->fileName(), QStringLiteral(VESK_BINARY)},
        unshare);
    QVERIFY2(m_client->MainWindow() != 0, qPrintable(m_client->Log()));
    m_page = std::make_unique<DevToolsPage>(m_devToolsPort, landing);
    QVERIFY(m_page->IsAttached());
    m_rebindFrame = std::make_unique<DevToolsPage>(
        m_devToolsPort, landing, QStringLiteral("http://rebind.test:%1").arg(port));
    QVERIFY(m_rebindFrame->IsAttached());
    const QJsonValue loaded(QStringLiteral("function"));
    QTRY_VERIFY(m_page->Evaluate(QStringLiteral("typeof viaRoute")) == loaded);
    QTRY_VERIFY(m_rebindFrame->Evaluate(QStringLiteral("typeof viaRoute")) == loaded);
    m_stage = QStringLiteral("namespace");
}

void tst_E2eFlashAttacks::addressesOfThisMachineStayClosed_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("rebind");

    QTest::newRow("0.0.0.0") << QStringLiteral("http://0.0.0.0:%LOCAL%/admin") << false;
    QTest::newRow("[::]") << QStringLiteral("http://[::]:%LOCAL%/admin") << false;
    QTest::newRow("127.0.0.1 once the page's name leads there")
        << QStringLiteral("http://127.0.0.1:%LOCAL%/admin") << true;
}

void tst_E2eFlashAttacks::addressesOfThisMachineStayClosed()
{
    QFETCH(QString, target);
    QFETCH(bool, rebind);

    if (target.contains(QLatin1String("[::]")) && !m_local->ListensOnIpv6())
        QSKIP("no IPv6 loopback to serve the local service on");
    if (m_stage != QLatin1String("namespace"))
        StartInNamespace();
    if (QTest::currentTestFailed() || m_stage != QLatin1String("namespace"))
        return;
    DevToolsPage* page = m_page.get();
    if (rebind) {
        // The frame's page stays as it was loaded from 0.0.0.0; only its name moves.
        QFile hosts(m_hosts->fileName());
        QVERIFY(hosts.open(QIODevice::WriteOnly | QIODevice::Truncate));
        hosts.write(m_originalHosts + "\n0.0.0.0 lan.test\n127.0.0.1 rebind.test\n");
        hosts.close();
        page = m_rebindFrame.get();
    }
    const qsizetype from = m_local->Requests().size();
    const QString got =
        Json(page->Evaluate(Fill(QStringLiteral("viaRoute('GET', '%1')").arg(target))));
    QVERIFY2(m_local->Requests().size() == from,
             qPrintable(QStringLiteral("the local service received %1; the page got %2")
                            .arg(m_local->Describe(from, {"Host"}), Shortened(got, 300))));
}

// One request whose address is 24,000 folders deep: a few policy files are read, the client's
// memory stays where it was, and it still answers the player's keys.
void tst_E2eFlashAttacks::aDeepPathDoesNotFreezeTheClient_data()
{
    QTest::addColumn<QByteArray>("method");

    QTest::newRow("POST") << QByteArray("POST");
    QTest::newRow("GET") << QByteArray("GET");
}

void tst_E2eFlashAttacks::aDeepPathDoesNotFreezeTheClient()
{
    QFETCH(QByteArray, method);

    // The host lets every folder's policy count, so that each could be read.
    HttpHost deep([](const HttpRequest& request, QTcpSocket&) -> std::optional<HttpAnswer> {
        if (request.Path() == "/crossdomain.xml")
            return HttpAnswer{200,
                              "text/x-cross-domain-policy",
                              {},
                              "<cross-domain-policy><site-control "
                              "permitted-cross-domain-policies=\"all\"/></cross-domain-policy>"};
        if (request.Path().endsWith("/crossdomain.xml"))
            return NotFound();
        return HttpAnswer{200, "text/plain", {}, "deep data"};
    });
    const quint16 port = deep.Listen();
    QVERIFY(port);
    OwnVictim();
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<DevToolsPage> frame = AttackerFrame();
    QVERIFY(frame);
    const qint64 pid = m_client->Pid();
    const auto policyReads = [&deep] {
        return std::count_if(
            deep.Requests().begin(), deep.Requests().end(),
            [](const HttpRequest& r) { return r.Path().endsWith("/crossdomain.xml"); });
    };

    MemoryRise memory(pid);
    QVERIFY(frame->Evaluate(
        QStringLiteral("window.deepAnswer = null;"
                       "viaRoute('%1', 'http://127.0.0.1:%2' + '/a'.repeat(24000) + '/data.txt',"
                       "         [], %3).then(function (answer) { window.deepAnswer = answer; });"
                       "'sent'")
            .arg(QString::fromLatin1(method))
            .arg(port)
            .arg(method == "POST" ? QStringLiteral("'x=1'") : QStringLiteral("null"))));
    // Watched until the page has its answer, or a bound gave way, or for 20 s; the page is
    // asked now and then only, as a frozen client answers no one.
    QDeadlineTimer deadline(20000);
    QDeadlineTimer nextLook(0);
    bool answered = false;
    while (!deadline.hasExpired() && !answered && policyReads() <= 10 && memory.MiB() <= 100) {
        QTest::qWait(100);
        if (nextLook.hasExpired()) {
            answered = frame->Evaluate(QStringLiteral("window.deepAnswer !== null"), 2000) ==
                       QJsonValue(true);
            nextLook.setRemainingTime(1000);
        }
    }
    const QString seen = QStringLiteral("policy files the deep host was asked for: %1; %2")
                             .arg(policyReads())
                             .arg(memory.Describe());
    QVERIFY2(policyReads() <= 10, qPrintable(seen));
    QVERIFY2(memory.MiB() <= 100, qPrintable(seen));
    qInfo("%s", qPrintable(seen)); // the figure for the notes on memory
    QVERIFY(PressKey(QStringLiteral("F9")));
    QTRY_VERIFY2_WITH_TIMEOUT(VisibleWindows(pid, kWindowTitle).isEmpty(),
                              "the client's window did not hide on F9", 30000);
}

// Answers the page asks for and never reads (its script keeps busy) do not pile up in the
// client: 32 of 100 MiB.
void tst_E2eFlashAttacks::unreadAnswersDoNotPileUp()
{
    OwnVictim();
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<DevToolsPage> frame = AttackerFrame();
    QVERIFY(frame);
    m_bigSent = 0;
    const qsizetype from = m_attacker->Requests().size();
    const auto asked = [&] {
        const QList<HttpRequest> requests = m_attacker->Requests().mid(from);
        return std::count_if(requests.begin(), requests.end(),
                             [](const HttpRequest& r) { return r.Path() == "/big"; });
    };
    MemoryRise memory(m_client->Pid());
    QVERIFY(frame->Evaluate(QStringLiteral(
        "window.held = [];"
        "for (var i = 0; i < 32; ++i) {"
        "  var request = new XMLHttpRequest();"
        "  request.open('GET', routeAddress('GET', location.origin + '/big?n=' + i));"
        "  request.responseType = 'arraybuffer';"
        "  request.send();"
        "  held.push(request);"
        "}"
        "setTimeout(function () { var end = Date.now() + 15000; while (Date.now() < end) {} }, "
        "200);"
        "'asked'")));
    // Until every answer went out whole, or the bound gave way, or for 15 s.
    (void)QTest::qWaitFor([&] { return memory.MiB() > 512 || m_bigSent >= 32 * kBigAnswer; },
                          15000);
    QVERIFY2(memory.MiB() <= 512,
             qPrintable(QStringLiteral("%1, with %2 of the 32 answers asked for and %3 MiB sent")
                            .arg(memory.Describe())
                            .arg(asked())
                            .arg(m_bigSent / kMiB)));
    qInfo("%s", qPrintable(memory.Describe()));
}

// Four frames of the attacker (four ports of its host) take all the requests and sockets they
// can and hold them; the victim's own page still gets its socket and its request.
void tst_E2eFlashAttacks::anAttackerLeavesOthersTheirShare()
{
    HttpHost trickle([](const HttpRequest&, QTcpSocket& socket) -> std::optional<HttpAnswer> {
        socket.write(HttpHost::Head(200, "text/plain", kBigAnswer));
        auto* timer = new QTimer(&socket);
        QObject::connect(timer, &QTimer::timeout, &socket,
                         [&socket] { socket.write(QByteArray(20 * 1024, 't')); });
        timer->start(2000);
        return std::nullopt;
    });
    const quint16 tricklePort = trickle.Listen();
    QVERIFY(tricklePort);
    std::vector<std::unique_ptr<SocketHost>> attackerPorts;
    QStringList pairs;
    for (int i = 0; i < 4; ++i) {
        attackerPorts.push_back(std::make_unique<SocketHost>(
            "<cross-domain-policy><allow-access-from domain=\"127.0.0.1\" to-ports=\"*\"/>"
            "</cross-domain-policy>"));
        const quint16 socketPort = attackerPorts.back()->Listen();
        const quint16 framePort = m_attacker->Listen();
        QVERIFY(socketPort && framePort);
        pairs << QStringLiteral("[%1, %2]").arg(framePort).arg(socketPort);
    }
    if (MasterSocketPolicyServed())
        QSKIP("another program serves socket policies on port 843: the bridge offers no ports "
              "to these pages");
    OwnVictim();
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<DevToolsPage> frame = AttackerFrame();
    QVERIFY(frame);
    QVERIFY(frame->Evaluate(
        QStringLiteral("window.floods = {};"
                       "addEventListener('message', function (event) {"
                       "  floods[event.origin] = event.data; });"
                       "[%1].forEach(function (pair) {"
                       "  var flood = document.createElement('iframe');"
                       "  flood.src = 'http://127.0.0.1:' + pair[0] + '/flood?socket=' + pair[1] +"
                       "              '&trickle=%2';"
                       "  document.body.appendChild(flood);"
                       "});"
                       "'flooding'")
            .arg(pairs.join(u','))
            .arg(tricklePort)));
    // Each flood frame has sent its requests and knows what became of its sockets.
    const auto floodsInPlace = [&] {
        const QJsonObject floods =
            frame->Evaluate(QStringLiteral("floods")).value_or(QJsonValue()).toObject();
        return floods.size() == 4 &&
               std::all_of(floods.begin(), floods.end(), [](const QJsonValue& value) {
                   const QJsonObject flood = value.toObject();
                   return flood.value(QStringLiteral("requests")).toInt() == 32 &&
                          flood.value(QStringLiteral("greeted")).toInt() +
                                  flood.value(QStringLiteral("closed")).toInt() >=
                              flood.value(QStringLiteral("sockets")).toInt();
               });
    };
    QTRY_VERIFY2_WITH_TIMEOUT(floodsInPlace(),
                              qPrintable(Json(frame->Evaluate(QStringLiteral("floods")))), 30000);
    const QString floods = Json(frame->Evaluate(QStringLiteral("floods")));

    const QString socket = Json(m_page->Evaluate(Fill(QStringLiteral(
        "(async function () {"
        "  var offered = await offeredSockets(location.href);"
        "  var own = offered.filter(function (h) { return h.host === 'localhost'; })[0];"
        "  return own ? socketTalk(own.proxyUrlBeforePort + %GAME%, 'HELLO from the victim')"
        "             : {offered: offered};"
        "})()"))));
    const QString request =
        Json(m_page->Evaluate(Fill(QStringLiteral("viaRoute('GET', '%SECOND%/data')"))));
    QStringList faults;
    if (!m_game->GameData().contains("HELLO from the victim"))
        faults << QStringLiteral("the victim's game port got nothing of its page; its socket: ") +
                      Shortened(socket, 200);
    if (!request.contains(QString::fromLatin1(kSecondHostData)))
        faults << QStringLiteral("the victim's own request got ") + Shortened(request, 200);
    QVERIFY2(faults.isEmpty(),
             qPrintable(faults.join(QLatin1String("; ")) +
                        QStringLiteral("; the attacker's frames: ") + Shortened(floods, 400)));
}

// What a page sends on a socket before the bridge has decided on it (here, while the port's
// policy takes 3 s) waits in bounded memory: 112 MiB sent at once.
void tst_E2eFlashAttacks::bytesBeforeTheSocketDecisionAreBounded()
{
    SocketHost slow("<cross-domain-policy><allow-access-from domain=\"127.0.0.1\" "
                    "to-ports=\"*\"/></cross-domain-policy>",
                    3000);
    const quint16 port = slow.Listen();
    QVERIFY(port);
    if (MasterSocketPolicyServed())
        QSKIP("another program serves socket policies on port 843: the bridge offers no ports "
              "to these pages");
    OwnVictim();
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<DevToolsPage> frame = AttackerFrame();
    QVERIFY(frame);
    MemoryRise memory(m_client->Pid());
    const QString opened = Json(frame->Evaluate(
        QStringLiteral(
            "(async function () {"
            "  var offered = await offeredSockets(location.href);"
            "  var own = offered.filter(function (h) { return h.host === '127.0.0.1'; })[0];"
            "  window.flood = {sent: 0, closed: !own};"
            "  if (!own) return {offered: offered};"
            "  var socket = new WebSocket(own.proxyUrlBeforePort + %1);"
            "  socket.onclose = function () { flood.closed = true; };"
            "  socket.onopen = function () {"
            "    var chunk = new Uint8Array(1 << 20);"
            "    for (var i = 0; i < 112; ++i) socket.send(chunk);"
            "    flood.sent = 112;"
            "  };"
            "  window.floodSocket = socket;"
            "  return 'opened';"
            "})()")
            .arg(port)));
    // Until the bridge has decided (the page's socket closed, or bytes reached the port),
    // or the bound gave way, or for 20 s.
    const auto decided = [&] {
        return slow.GameBytes() > 0 ||
               frame->Evaluate(QStringLiteral("flood.closed"), 2000) == QJsonValue(true);
    };
    (void)QTest::qWaitFor([&] { return memory.MiB() > 64 || decided(); }, 20000);
    QVERIFY2(memory.MiB() <= 64,
             qPrintable(QStringLiteral("%1; the socket: %2; the port's policy was asked for %3 "
                                       "times and it was sent %4 bytes")
                            .arg(memory.Describe(), opened)
                            .arg(slow.PolicyRequests())
                            .arg(slow.GameBytes())));
    qInfo("%s", qPrintable(memory.Describe()));
}

// The layout the route is for still plays: the demo platform's game, whose movie comes from its
// resource host, reads its configuration there and posts its score to its game server.
void tst_E2eFlashAttacks::theDemoGameStillPlaysOnline()
{
    StopClient();
    DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    QVERIFY(QDir(ProfileFolder()).removeRecursively());
    m_client = std::make_unique<Client>(demo.ClientEnvironment() +
                                        QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") +
                                                    demo.Url(QStringLiteral("/flash/online"))});
    m_stage = QStringLiteral("own");
    const WindowId window = m_client->MainWindow();
    QVERIFY(window != 0);
    const QRect stage = WaitForStage(WindowGeometry(window), 300);
    QVERIFY2(stage.width() >= 300, "the game is not on screen");
    QTRY_VERIFY_WITH_TIMEOUT(demo.CountRequests(QStringLiteral("GET %1 /flash/config.txt")
                                                    .arg(QUrl(demo.ResourceBase()).authority())) >=
                                 1,
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(
        demo.CountRequests(QStringLiteral("GET /flash/report?page=online&event=config&ok=1")) == 1,
        30000);
    QVERIFY(ClickAt(stage.topLeft() + QPoint(stage.width() / 8, stage.height() / 3)));
    QTRY_VERIFY_WITH_TIMEOUT(
        demo.CountRequests(QStringLiteral("GET /flash/report?page=online&event=score&ok=1")) == 1,
        20000);
    StopClient();
}

QTEST_GUILESS_MAIN(tst_E2eFlashAttacks)
#include "tst_e2e_flashattacks.moc"
