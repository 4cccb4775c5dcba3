// The game's Flash reaches its servers under Flash Player's rules, not the page's CORS: the
// demo game comes from its resource host (another origin than its page), reads its
// configuration there, posts its scores to a game server of a third origin that grants it in
// crossdomain.xml, with the cookies of the profile, and keeps a socket to the game server,
// granted by its socket policy on port 843 where the test may open that port (root), else on
// the game's own port. A host without such a policy is refused, to the movie and to the page's own scripts alike, and bodies of every
// byte cross intact.
#include "demoplatform.h"
#include "devtoolspage.h"
#include "e2eharness.h"
#include "gamestage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

namespace {

using namespace e2e;

const QString kWindowTitle = QStringLiteral("KivoOrvane");

// Flash Player's port of the master socket policy, which the demo serves only when it may.
QStringList MasterSocketPolicy(const QStringList& more = {})
{
    return geteuid() == 0
               ? QStringList{QStringLiteral("--socket-policy-port"), QStringLiteral("843")} + more
               : more;
}

int CountStarting(const QStringList& lines, const QString& start)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const QString& line) { return line.startsWith(start); }));
}

// A server of a third origin with a data file and, when given one, a policy file.
class ThirdHost {
public:
    explicit ThirdHost(const QByteArray& policy)
    {
        m_server.route(QStringLiteral("/crossdomain.xml"), [this, policy] {
            m_requests.append(QStringLiteral("GET /crossdomain.xml"));
            if (policy.isEmpty())
                return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
            return QHttpServerResponse("text/x-cross-domain-policy", policy);
        });
        m_server.route(QStringLiteral("/data.txt"), [this](const QHttpServerRequest& request) {
            const bool post = request.method() == QHttpServerRequest::Method::Post;
            m_requests.append(post ? QStringLiteral("POST /data.txt")
                                   : QStringLiteral("GET /data.txt"));
            return QHttpServerResponse("text/plain",
                                       post ? "posted=" + request.body() : "secret=42");
        });
        m_port = m_server.listen(QHostAddress::LocalHost);
    }

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    const QStringList& Requests() const { return m_requests; }

private:
    QHttpServer m_server;
    QStringList m_requests;
    quint16 m_port = 0;
};

// A request made as the emulator makes it: fetch() called from the emulator's own code, which
// the client tells by the script address on the call stack. Answers the status and the body's
// bytes, or nothing when the request failed.
QString EmulatorFetch(const QString& url, const QString& method, const QString& bodyScript)
{
    const QString call =
        QStringLiteral("(async function () {"
                       "  var answer = await fetch(new Request(%1, {method: '%2', body: %3,"
                       "                                            headers: {'Content-Type': "
                       "'application/octet-stream'}}));"
                       "  return {status: answer.status, url: answer.url,"
                       "          body: Array.from(new Uint8Array(await answer.arrayBuffer()))};"
                       "})()")
            .arg(QStringLiteral("'") + url + u'\'', method, bodyScript);
    return QStringLiteral("eval(%1)")
        .arg(QStringLiteral("'") + QString(call).replace(u'\'', QStringLiteral("\\'")) +
             QStringLiteral("\\n//# sourceURL=vesk-flash:/probe.js'"));
}

// The same request through the client's route, made straight by a page's script.
QString PageScriptThroughRoute(const QString& url)
{
    return QStringLiteral("new Promise(function (resolve, reject) {"
                          "  var request = new XMLHttpRequest();"
                          "  request.open('GET', 'vesk-flash-net:/fetch?method=GET&url=' + "
                          "encodeURIComponent('%1'));"
                          "  request.onload = function () { resolve(request.response.length); };"
                          "  request.onerror = function () { reject(new Error('refused')); };"
                          "  request.send();"
                          "})")
        .arg(url);
}

QByteArray BytesOf(const QJsonValue& answer)
{
    QByteArray bytes;
    for (const QJsonValue& value : answer.toObject().value(QStringLiteral("body")).toArray())
        bytes.append(char(value.toInt()));
    return bytes;
}

} // namespace

class tst_E2eFlashNetwork : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gameFromItsResourceHostPlaysOnline();
    void aThirdHostIsReadOnlyWithItsPolicy_data();
    void aThirdHostIsReadOnlyWithItsPolicy();
    void aBodyOfEveryByteArrivesExactly();
    void theGameKeepsItsSocketAlsoWhileHidden();
    void aSocketWithoutPolicyIsRefused();
    void theGamePortsOwnPolicyGrantsWithoutAMasterPolicy();
    void theOnlineGameInAFramePlays();

private:
    void StartClient(const QString& landingPage);
    // The online game on a page of its own, with a way into the page's scripts (m_page).
    void OpenOnlinePage();
    QString ScoreCookie(int score) const;

    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<DevToolsPage> m_page;
    WindowId m_window = 0;
    quint16 m_devToolsPort = 0;
};

void tst_E2eFlashNetwork::init()
{
    QVERIFY(QDir(ProfileFolder()).removeRecursively());
    m_demo = std::make_unique<DemoPlatform>(0, MasterSocketPolicy());
    QVERIFY(m_demo->IsRunning());
    m_devToolsPort = DevToolsPage::FreePort();
    QVERIFY(m_devToolsPort != 0);
}

void tst_E2eFlashNetwork::cleanup()
{
    m_page.reset();
    m_client.reset();
    m_demo.reset();
}

void tst_E2eFlashNetwork::StartClient(const QString& landingPage)
{
    m_client =
        std::make_unique<Client>(m_demo->ClientEnvironment() +
                                 QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") + landingPage,
                                             DevToolsPage::Environment(m_devToolsPort)});
    m_window = m_client->MainWindow();
    QVERIFY(m_window != 0);
}

void tst_E2eFlashNetwork::OpenOnlinePage()
{
    StartClient(m_demo->Url(QStringLiteral("/flash/online")));
    m_page = std::make_unique<DevToolsPage>(m_devToolsPort, QStringLiteral("/flash/online"));
    QVERIFY(m_page->IsAttached());
    // The page's origin has shown the movie of the resource host once its configuration came.
    QTRY_VERIFY_WITH_TIMEOUT(m_demo->CountRequests(QStringLiteral(
                                 "GET /flash/report?page=online&event=config&ok=1")) == 1,
                             40000);
}

// The demo_game cookie the platform saw with a score; empty before that score came.
QString tst_E2eFlashNetwork::ScoreCookie(int score) const
{
    const QRegularExpression line(QStringLiteral("^SCORE %1 cookie=(\\S+)$").arg(score));
    for (const QString& request : m_demo->Requests()) {
        const QRegularExpressionMatch match = line.match(request);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

void tst_E2eFlashNetwork::gameFromItsResourceHostPlaysOnline()
{
    StartClient(m_demo->Url(QStringLiteral("/lander/wex")));
    const QPoint origin = WindowGeometry(m_window).topLeft();
    QTRY_VERIFY_WITH_TIMEOUT(ChangedLobbyPixels(Screenshot(), origin) > 1000, 30000);
    QVERIFY(ChooseServer(*m_demo, origin, QStringLiteral("S12")));
    QTRY_COMPARE_WITH_TIMEOUT(WindowGeometry(m_window).size(), ScreenSize(), 20000);

    // The movie of the resource host plays, with its configuration from its own host.
    const QRect stage = WaitForStage(WindowGeometry(m_window), 600);
    QVERIFY2(stage.width() >= 600, "the game is not on screen");
    QVERIFY(Animates(stage));
    const QString resource = QUrl(m_demo->ResourceBase()).authority();
    QCOMPARE(m_demo->CountRequests(m_demo->GameMovieRequest()), 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->CountRequests(QStringLiteral("GET %1 /flash/config.txt").arg(resource)), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->CountRequests(QStringLiteral("GET /flash/report?page=online&event=config&ok=1")), 1,
        20000);

    // Each click posts the score to the game server, on another site than the page, and the
    // policy that grants it is read once. The cookie its first answer sets is unmarked, so the
    // engine's rules count it as SameSite=Lax: a request from the page's site never carries it.
    const QPoint inStage = stage.topLeft() + QPoint(stage.width() / 8, stage.height() / 3);
    QVERIFY(ClickAt(inStage));
    QTRY_COMPARE_WITH_TIMEOUT(ScoreCookie(1), QStringLiteral("none"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->CountRequests(QStringLiteral("GET /flash/report?page=online&event=score&ok=1")), 1,
        20000);
    QVERIFY(ClickAt(inStage));
    QTRY_VERIFY_WITH_TIMEOUT(!ScoreCookie(2).isEmpty(), 20000);
    QCOMPARE(ScoreCookie(2), QStringLiteral("none"));
    QCOMPARE(m_demo->CountRequests(QStringLiteral("GET /crossdomain.xml")), 1);
}

void tst_E2eFlashNetwork::aThirdHostIsReadOnlyWithItsPolicy_data()
{
    QTest::addColumn<QByteArray>("policy");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("no policy") << QByteArray() << false;
    QTest::newRow("granted to another domain")
        << QByteArray("<cross-domain-policy><allow-access-from domain=\"*.example.com\"/>"
                      "</cross-domain-policy>")
        << false;
    QTest::newRow("granted to the movie's host")
        << QByteArray("<cross-domain-policy><allow-access-from domain=\"localhost\"/>"
                      "</cross-domain-policy>")
        << true;
}

void tst_E2eFlashNetwork::aThirdHostIsReadOnlyWithItsPolicy()
{
    QFETCH(QByteArray, policy);
    QFETCH(bool, allowed);

    ThirdHost third(policy);
    OpenOnlinePage();
    if (QTest::currentTestFailed())
        return;
    const QString data = third.Url(QStringLiteral("/data.txt"));

    // The movie's GET reads the data only where the policy grants it.
    const auto read =
        m_page->Evaluate(EmulatorFetch(data, QStringLiteral("GET"), QStringLiteral("null")));
    QCOMPARE(read.has_value(), allowed);
    if (allowed)
        QCOMPARE(BytesOf(*read), QByteArray("secret=42"));

    // A POST goes out only after the policy granted it.
    const auto posted = m_page->Evaluate(
        EmulatorFetch(data, QStringLiteral("POST"), QStringLiteral("new Uint8Array([49, 0, 50])")));
    QCOMPARE(posted.has_value(), allowed);
    QCOMPARE(third.Requests().contains(QStringLiteral("POST /data.txt")), allowed);
    if (allowed)
        QCOMPARE(BytesOf(*posted), QByteArray("posted=1\0"
                                              "2",
                                              10));

    // The page's own scripts get no more than its movie: not through the page's fetch(),
    // which CORS holds, and through the route only what the policy grants.
    QVERIFY(!m_page->Evaluate(
        QStringLiteral("fetch('%1').then(function (r) { return r.text(); })").arg(data)));
    QCOMPARE(m_page->Evaluate(PageScriptThroughRoute(data)).has_value(), allowed);
    if (!allowed)
        QVERIFY2(m_client->Log().contains(QStringLiteral("Refused a Flash request of %1 to %2")
                                              .arg(m_demo->Base().chopped(1), data)),
                 qPrintable(m_client->Log()));
}

void tst_E2eFlashNetwork::aBodyOfEveryByteArrivesExactly()
{
    OpenOnlinePage();
    if (QTest::currentTestFailed())
        return;
    // The game server under its other name: another origin than the page, granted by its
    // policy to the movie's host.
    const QString echo =
        QStringLiteral("http://127.0.0.1:%1/game/echo").arg(QUrl(m_demo->Base()).port());
    const auto answer = m_page->Evaluate(
        EmulatorFetch(echo, QStringLiteral("POST"),
                      QStringLiteral("new Uint8Array(256).map(function (_, i) { return i; })")));
    QVERIFY(answer);
    QByteArray every;
    for (int value = 0; value < 256; ++value)
        every.append(char(value));
    QCOMPARE(answer->toObject().value(QStringLiteral("status")).toInt(), 200);
    QCOMPARE(answer->toObject().value(QStringLiteral("url")).toString(), echo);
    QCOMPARE(BytesOf(*answer), every);
    const QString sha1 =
        QString::fromLatin1(QCryptographicHash::hash(every, QCryptographicHash::Sha1).toHex());
    QCOMPARE(m_demo->CountRequests(QStringLiteral("ECHO 256 ") + sha1), 1);
}

void tst_E2eFlashNetwork::theGameKeepsItsSocketAlsoWhileHidden()
{
    OpenOnlinePage();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_demo->Requests().contains(QStringLiteral("HEARTBEAT 2 players=1")),
                             20000);
    QCOMPARE(m_demo->CountRequests(QStringLiteral("SOCKET open")), 1);

    // Hidden by F9, the game goes on talking to its server.
    QVERIFY(PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(VisibleWindows(m_client->Pid(), kWindowTitle).isEmpty());
    const int beats = CountStarting(m_demo->Requests(), QStringLiteral("HEARTBEAT "));
    QTRY_VERIFY_WITH_TIMEOUT(
        CountStarting(m_demo->Requests(), QStringLiteral("HEARTBEAT ")) >= beats + 3, 20000);
    QVERIFY(PressKey(QStringLiteral("F9")));
    QTRY_COMPARE(VisibleWindows(m_client->Pid(), kWindowTitle).size(), 1);

    // A page's own script cannot take the socket route to a port no policy grants.
    const auto offered = m_page->Evaluate(
        QStringLiteral(
            "new Promise(function (resolve) {"
            "  var request = new XMLHttpRequest();"
            "  request.open('GET', 'vesk-flash-net:/sockets?movie=' + encodeURIComponent('%1'));"
            "  request.onload = function () { resolve(JSON.parse(request.responseText)); };"
            "  request.send();"
            "})")
            .arg(m_demo->ResourceBase() + "flash/orvane.swf"));
    QVERIFY(offered);
    const QString proxy = offered->toArray()
                              .first()
                              .toObject()
                              .value(QStringLiteral("proxyUrlBeforePort"))
                              .toString();
    QVERIFY2(proxy.startsWith(QStringLiteral("ws://127.0.0.1:")), qPrintable(proxy));
    const quint16 platformPort = QUrl(m_demo->Base()).port();
    const QString elsewhere = proxy + QString::number(platformPort);
    const auto answer = m_page->Evaluate(
        QStringLiteral(
            "new Promise(function (resolve) {"
            "  var socket = new WebSocket('%1');"
            "  socket.binaryType = 'arraybuffer';"
            "  var received = 0;"
            "  socket.onopen = function () { socket.send(new TextEncoder().encode('GET / "
            "HTTP/1.0\\r\\n\\r\\n')); };"
            "  socket.onmessage = function (event) { received += event.data.byteLength; };"
            "  socket.onclose = function () { resolve(received); };"
            "})")
            .arg(elsewhere));
    QVERIFY(answer);
    QCOMPARE(answer->toInt(), 0);
    QVERIFY2(m_client->Log().contains(QStringLiteral("Refused a Flash socket of %1 to localhost:%2")
                                          .arg(m_demo->Base().chopped(1))
                                          .arg(platformPort)),
             qPrintable(m_client->Log()));

    // The page going away closes the game's socket at the server; the new page opens another.
    QVERIFY(PressKey(QStringLiteral("F5")));
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(QStringLiteral("SOCKET closed")), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(QStringLiteral("SOCKET open")), 2, 30000);
}

void tst_E2eFlashNetwork::aSocketWithoutPolicyIsRefused()
{
    m_demo.reset();
    m_demo = std::make_unique<DemoPlatform>(
        0, MasterSocketPolicy({QStringLiteral("--no-socket-policy")}));
    QVERIFY(m_demo->IsRunning());
    OpenOnlinePage();
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->CountRequests(QStringLiteral("GET /flash/report?page=online&event=socket&ok=0")), 1,
        20000);
    QVERIFY(m_demo->Requests().contains(QStringLiteral("SOCKET policy withheld")));
    QCOMPARE(m_demo->CountRequests(QStringLiteral("SOCKET open")), 0);
}

// Many game servers answer the policy request on the game's own port and keep nothing on
// port 843: Flash Player then read the policy from the game's port.
void tst_E2eFlashNetwork::theGamePortsOwnPolicyGrantsWithoutAMasterPolicy()
{
    m_demo.reset();
    m_demo = std::make_unique<DemoPlatform>(0);
    QVERIFY(m_demo->IsRunning());
    OpenOnlinePage();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_demo->Requests().contains(QStringLiteral("HEARTBEAT 2 players=1")),
                             20000);
    QCOMPARE(m_demo->CountRequests(QStringLiteral("SOCKET policy sent")), 1);
    QCOMPARE(m_demo->CountRequests(QStringLiteral("SOCKET open")), 1);
}

// The same rules hold for a movie in a frame: the engine names the frame's origin.
void tst_E2eFlashNetwork::theOnlineGameInAFramePlays()
{
    StartClient(m_demo->Url(QStringLiteral("/flash/online-framed")));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(m_demo->GameMovieRequest()), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->CountRequests(QStringLiteral("GET /flash/report?page=online&event=config&ok=1")), 1,
        30000);
    if (geteuid() == 0)
        QTRY_VERIFY_WITH_TIMEOUT(
            m_demo->Requests().contains(QStringLiteral("HEARTBEAT 1 players=1")), 20000);
}

QTEST_GUILESS_MAIN(tst_E2eFlashNetwork)
#include "tst_e2e_flashnetwork.moc"
