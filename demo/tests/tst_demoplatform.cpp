// Runs the real demo platform binary on free loopback ports and talks HTTP and the game's
// socket protocol to it.
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtEndian>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

constexpr int TimeoutMs = 10000;
const QString StandardPrompt = "您确定要离开游戏吗？角色将在30秒后下线。";

struct Reply {
    int status = 0;
    QByteArray contentType;
    QByteArray location;
    QByteArray policy; // Content-Security-Policy
    QByteArray setCookie;
    QByteArray allow;
    QByteArray bytes;
    QString body;
    QUrl url;
};

// A platform process of a test's own, with its request log and the addresses it announced.
struct Platform {
    QTemporaryDir dir;
    QProcess process;
    QUrl address;   // http://127.0.0.1:PORT/ (announced as http://localhost:PORT/)
    QUrl resources; // http://localhost:RPORT/
    quint16 socketPort = 0;

    ~Platform()
    {
        process.terminate();
        process.waitForFinished(TimeoutMs);
    }

    QString LogPath() const { return dir.filePath("requests.log"); }
    QStringList LogLines() const
    {
        QFile log(LogPath());
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

// Starts the binary with a log and reads the three addresses it announces first; an error
// message, or nothing.
QString Start(Platform& platform, const QStringList& arguments)
{
    QProcess& process = platform.process;
    process.start(DEMO_PLATFORM_BINARY, arguments + QStringList{"--log", platform.LogPath()});
    const QDeadlineTimer deadline(TimeoutMs);
    QString announced;
    while (announced.count('\n') < 3 && !deadline.hasExpired()) {
        if (process.canReadLine())
            announced += QString::fromUtf8(process.readLine());
        else if (!process.waitForReadyRead(int(deadline.remainingTime())))
            return "no addresses announced: " + process.readAllStandardError();
    }
    static const QRegularExpression pattern(R"(^http://localhost:([1-9]\d*)/\n)"
                                            R"(http://localhost:([1-9]\d*)/\n)"
                                            R"(socket 127\.0\.0\.1:([1-9]\d*)\n$)");
    const QRegularExpressionMatch match = pattern.match(announced);
    if (!match.hasMatch())
        return "unexpected announcement: " + announced;
    platform.address = QUrl("http://127.0.0.1:" + match.captured(1) + "/");
    platform.resources = QUrl("http://localhost:" + match.captured(2) + "/");
    platform.socketPort = match.captured(3).toUShort();
    return {};
}

// Whether the lines hold the expected ones in this order, others between them.
bool HoldsInOrder(const QStringList& lines, const QStringList& expected)
{
    auto next = lines.cbegin();
    for (const QString& line : expected) {
        next = std::find(next, lines.cend(), line);
        if (next == lines.cend())
            return false;
        ++next;
    }
    return true;
}

// The first of a run of free ports, or 0.
quint16 FreePortRun(int length)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QTcpServer first;
        if (!first.listen(QHostAddress::Any))
            return 0;
        const auto isFree = [&first](int offset) {
            QTcpServer probe;
            return first.serverPort() + offset <= 0xffff &&
                   probe.listen(QHostAddress::Any, quint16(first.serverPort() + offset));
        };
        bool free = true;
        for (int offset = 1; offset < length && free; ++offset)
            free = isFree(offset);
        if (free)
            return first.serverPort();
    }
    return 0;
}

std::unique_ptr<QTcpSocket> ConnectToGame(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    socket->waitForConnected(TimeoutMs);
    return socket;
}

// The next NUL-ended message from the socket, NUL included, or what came until the deadline.
QByteArray ReadMessage(QTcpSocket& socket)
{
    const QDeadlineTimer deadline(TimeoutMs);
    QByteArray message;
    while (!message.endsWith('\0') && !deadline.hasExpired()) {
        char byte = 0;
        if (socket.getChar(&byte))
            message += byte;
        else if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    return message;
}

// Everything the peer sends until it closes the connection.
QByteArray ReadUntilClosed(QTcpSocket& socket)
{
    const QDeadlineTimer deadline(TimeoutMs);
    QByteArray bytes;
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(deadline.remainingTime()));
        bytes += socket.readAll();
    }
    return bytes + socket.readAll();
}

QByteArray Heartbeat(int n)
{
    return "<heartbeat n=\"" + QByteArray::number(n) + "\"/>" + '\0';
}

QByteArray Online(int players)
{
    return "<online players=\"" + QByteArray::number(players) + "\"/>" + '\0';
}

Reply Finish(QNetworkReply* reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(TimeoutMs);
    Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.location = reply->rawHeader("Location");
    result.policy = reply->rawHeader("Content-Security-Policy");
    result.setCookie = reply->rawHeader("Set-Cookie");
    result.allow = reply->rawHeader("Allow");
    result.bytes = reply->readAll();
    result.body = QString::fromUtf8(result.bytes);
    result.url = reply->url();
    reply->deleteLater();
    return result;
}

// Posts a url-encoded form; redirects are followed, as a browser does.
Reply PostForm(QNetworkAccessManager& network, const QUrl& url, const QByteArray& form)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return Finish(network.post(request, form));
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped().replace('\'', "&#39;");
}

QStringList Scripts(const QString& html)
{
    static const QRegularExpression script(R"(<script>([\s\S]*?)</script>)");
    QStringList scripts;
    for (const QRegularExpressionMatch& match : script.globalMatch(html))
        scripts << match.captured(1);
    return scripts;
}

// Runs the page's inline scripts in order; the first error, or nothing.
QString RunScripts(QJSEngine& engine, const QString& html)
{
    for (const QString& script : Scripts(html)) {
        const QJSValue result = engine.evaluate(script);
        if (result.isError())
            return result.toString();
    }
    return {};
}

// What a page's scripts need of a browser to report: window and a fetch() that keeps the
// addresses asked for in reports.
constexpr char kReportingBrowser[] = R"(
    var window = this;
    var reports = [];
    function fetch(url) { reports.push(url); }
)";

struct SwfTag {
    int code = 0;
    QByteArray body;
};

// The tags of an uncompressed SWF file in order, the closing End tag included; none when the
// header's length or any tag's length does not add up to the file.
QList<SwfTag> SwfTags(const QByteArray& swf)
{
    constexpr qsizetype kHeader = 8;
    if (swf.size() <= kHeader || !swf.startsWith("FWS") ||
        qFromLittleEndian<quint32>(swf.constData() + 4) != quint32(swf.size()))
        return {};
    const int rectBits = quint8(swf[kHeader]) >> 3;
    qsizetype at = kHeader + (5 + 4 * rectBits + 7) / 8 + 4; // frame size, rate, frame count
    QList<SwfTag> tags;
    while (at + 2 <= swf.size()) {
        const quint16 header = qFromLittleEndian<quint16>(swf.constData() + at);
        at += 2;
        qsizetype length = header & 0x3f;
        if (length == 0x3f && at + 4 <= swf.size()) {
            length = qFromLittleEndian<quint32>(swf.constData() + at);
            at += 4;
        }
        tags.append({header >> 6, swf.mid(at, length)});
        at += length;
        if (tags.last().code == 0)
            return at == swf.size() ? tags : QList<SwfTag>();
    }
    return {};
}

// What is wrong with the actions of a DoAction tag, or nothing: each action's length must stay
// inside, the end flag must close them, and every branch and function body must end where an
// action starts.
QString ActionsFault(const QByteArray& actions)
{
    constexpr quint8 kEnd = 0x00, kJump = 0x99, kIf = 0x9D, kDefineFunction = 0x9B;
    QSet<qsizetype> starts;
    QList<qsizetype> targets;
    qsizetype at = 0;
    while (at < actions.size() && quint8(actions[at]) != kEnd) {
        starts.insert(at);
        const quint8 action = quint8(actions[at]);
        if (action < 0x80) {
            ++at;
            continue;
        }
        if (at + 3 > actions.size())
            return QString("action at %1 cut short").arg(at);
        const qsizetype next = at + 3 + qFromLittleEndian<quint16>(actions.constData() + at + 1);
        if (next > actions.size() || next < at + 5)
            return QString("action at %1 runs past the end").arg(at);
        const quint16 last = qFromLittleEndian<quint16>(actions.constData() + next - 2);
        if (action == kJump || action == kIf)
            targets << next + qint16(last);
        if (action == kDefineFunction)
            targets << next + last;
        at = next;
    }
    if (at != actions.size() - 1)
        return "no end flag at the end";
    starts.insert(at);
    for (const qsizetype target : targets) {
        if (!starts.contains(target))
            return QString("a branch or function ends at %1, inside an action").arg(target);
    }
    return {};
}

} // namespace

class TestDemoPlatform : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void landingPageListsServers();
    void loginIsRemembered_data();
    void loginIsRemembered();
    void loginRejectsBadAccount_data();
    void loginRejectsBadAccount();
    void logoutEndsSession();
    void gamePageNamesServer_data();
    void gamePageNamesServer();
    void gamePageLogout_data();
    void gamePageLogout();
    void platformPages_data();
    void platformPages();
    void flashGameIsAWholeMovie();
    void flashPagesShowTheGame_data();
    void flashPagesShowTheGame();
    void resourceHostServesOnlyTheGame_data();
    void resourceHostServesOnlyTheGame();
    void onlineConfigPointsAtTheGameServers();
    void crossDomainPolicyGrantsTheResourceHost();
    void scoresKeepEachPlayersBest();
    void gameEndpointsRejectBadRequests_data();
    void gameEndpointsRejectBadRequests();
    void echoAnswersTheBodyByteForByte_data();
    void echoAnswersTheBodyByteForByte();
    void socketPolicyIsAnsweredOrWithheld_data();
    void socketPolicyIsAnsweredOrWithheld();
    void heartbeatsCountOpenGameConnections();
    void socketMessagesAreBounded_data();
    void socketMessagesAreBounded();
    void vendorFilesAreThePackagesFiles_data();
    void vendorFilesAreThePackagesFiles();
    void swfObjectPageEmbedsAsSitesDo_data();
    void swfObjectPageEmbedsAsSitesDo();
    void swfObjectFrameIsOnTheOtherOrigin_data();
    void swfObjectFrameIsOnTheOtherOrigin();
    void pluginCheckReportsWhatTheBrowserSays_data();
    void pluginCheckReportsWhatTheBrowserSays();
    void cspPagePolicies_data();
    void cspPagePolicies();
    void ratePageReportsWhatItGot();
    void rechargeNotice_data();
    void rechargeNotice();
    void unknownPathsAre404_data();
    void unknownPathsAre404();
    void requestLogRecordsRequests();
    void refusesToStart_data();
    void refusesToStart();
    void portsFollowTheOptions_data();
    void portsFollowTheOptions();
    void answersOnIpv6Loopback();
    void refusesPortTakenOnIpv6Loopback();
    void stopsCleanlyOnSignal_data();
    void stopsCleanlyOnSignal();

private:
    QUrl Url(const QString& pathAndQuery) const
    {
        return m_platform.address.resolved(QUrl(pathAndQuery));
    }
    Reply Get(const QString& pathAndQuery)
    {
        return Finish(m_network.get(QNetworkRequest(Url(pathAndQuery))));
    }

    Platform m_platform;
    QNetworkAccessManager m_network;
};

void TestDemoPlatform::initTestCase()
{
    QVERIFY(m_platform.dir.isValid());
    const QString error = Start(m_platform, {"--port", "0"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestDemoPlatform::cleanupTestCase()
{
    m_platform.process.terminate();
    m_platform.process.waitForFinished(TimeoutMs);
}

void TestDemoPlatform::landingPageListsServers()
{
    const Reply reply = Get("/lander/wex");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    QVERIFY(reply.body.contains("action=\"/lander/login\""));
    QVERIFY(!reply.body.contains("欢迎回来"));
    for (const char* id : {"S12", "S8", "S7", "S3", "S2", "S1"}) {
        const QString link = QString("href=\"/game.php?serverid=%1&amp;uid=5\"").arg(id);
        QVERIFY2(reply.body.contains(link), qPrintable(link));
    }
}

void TestDemoPlatform::loginIsRemembered_data()
{
    QTest::addColumn<QByteArray>("encodedAccount");
    QTest::addColumn<QString>("player");

    QTest::newRow("latin") << QByteArray("tester") << "tester";
    QTest::newRow("chinese") << QUrl::toPercentEncoding("玄武剑客") << "玄武剑客";
    const QString markup = R"(<b>"Tom" & 'Jerry'</b>)";
    QTest::newRow("markup") << QUrl::toPercentEncoding(markup) << markup;
    QTest::newRow("plus is a space") << QByteArray("%E5%BC%A0+%E4%B8%89") << "张 三";
    QTest::newRow("padding trimmed") << QByteArray("++tester++") << "tester";
    QTest::newRow("longest") << QByteArray(32, 'a') << QString(32, 'a');
}

void TestDemoPlatform::loginIsRemembered()
{
    QFETCH(QByteArray, encodedAccount);
    QFETCH(QString, player);

    QNetworkAccessManager network;
    const Reply reply =
        PostForm(network, Url("/lander/login"), "account=" + encodedAccount + "&password=x");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.url.path(), "/lander/wex");
    QVERIFY2(reply.body.contains("欢迎回来，" + Escaped(player)), qPrintable(reply.body));
    if (Escaped(player) != player)
        QVERIFY(!reply.body.contains(player));

    const QList<QNetworkCookie> cookies = network.cookieJar()->cookiesForUrl(m_platform.address);
    QCOMPARE(cookies.size(), 1);
    QCOMPARE(cookies.first().name(), "demo_user");
    QVERIFY(cookies.first().expirationDate() > QDateTime::currentDateTime().addYears(1));
}

void TestDemoPlatform::loginRejectsBadAccount_data()
{
    QTest::addColumn<QByteArray>("form");

    QTest::newRow("no account") << QByteArray("password=x");
    QTest::newRow("empty") << QByteArray("account=&password=x");
    QTest::newRow("blank") << QByteArray("account=+++&password=x");
    QTest::newRow("too long") << "account=" + QByteArray(33, 'a') + "&password=x";
}

void TestDemoPlatform::loginRejectsBadAccount()
{
    QFETCH(QByteArray, form);

    QNetworkAccessManager network;
    const Reply reply = PostForm(network, Url("/lander/login"), form);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.url.path(), "/lander/wex");
    QVERIFY(reply.body.contains("请输入1-32个字符的账号"));
    QVERIFY(!reply.body.contains("欢迎回来"));
    QVERIFY(network.cookieJar()->cookiesForUrl(m_platform.address).isEmpty());
}

void TestDemoPlatform::logoutEndsSession()
{
    QNetworkAccessManager network;
    // The guest link logs in with one click.
    QVERIFY(
        Finish(network.get(QNetworkRequest(Url("/lander/guest")))).body.contains("欢迎回来，游客"));
    QVERIFY(PostForm(network, Url("/lander/login"), "account=tester").body.contains("欢迎回来"));

    // Step by step: a followed redirect would repeat the Cookie header of the first request.
    QNetworkRequest logout(Url("/lander/logout"));
    logout.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::ManualRedirectPolicy);
    const Reply reply = Finish(network.get(logout));
    QCOMPARE(reply.status, 303);
    QCOMPARE(reply.location, "/lander/wex");
    QVERIFY(network.cookieJar()->cookiesForUrl(m_platform.address).isEmpty());

    const Reply landing = Finish(network.get(QNetworkRequest(Url("/lander/wex"))));
    QVERIFY(!landing.body.contains("欢迎回来"));
    QVERIFY(landing.body.contains("action=\"/lander/login\""));
}

void TestDemoPlatform::gamePageNamesServer_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("serverName");

    QTest::newRow("listed") << "serverid=S12&uid=5"
                            << "十二区 (双线)";
    QTest::newRow("unlisted") << "serverid=S99&uid=5"
                              << "S99";
    QTest::newRow("markup") << "serverid=%3Cscript%3Ealert(1)%3C/script%3E"
                            << "<script>alert(1)</script>";
    QTest::newRow("quotes") << "serverid=%22x%27"
                            << "\"x'";
    QTest::newRow("none") << "uid=5"
                          << "未选择服务器";
}

void TestDemoPlatform::gamePageNamesServer()
{
    QFETCH(QString, query);
    QFETCH(QString, serverName);

    const Reply reply = Get("/game.php?" + query);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    QVERIFY(reply.body.contains("<title>KivoOrvane - " + Escaped(serverName) + "</title>"));
    QVERIFY(reply.body.contains("<strong>" + Escaped(serverName) + "</strong>"));
    QVERIFY(reply.body.contains("id=\"game\""));
    if (Escaped(serverName) != serverName)
        QVERIFY(!reply.body.contains(serverName));
}

void TestDemoPlatform::gamePageLogout_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QVariant>("answer"); // invalid: the page has no logout()

    QTest::newRow("standard") << "serverid=S12&uid=5" << QVariant(StandardPrompt);
    QTest::newRow("unlisted server") << "serverid=S99&uid=5" << QVariant(StandardPrompt);
    QTest::newRow("empty prompt") << "serverid=S7&uid=5" << QVariant(QString(""));
    QTest::newRow("no function") << "serverid=S8&uid=5" << QVariant();
    QTest::newRow("number flag") << "serverid=S8&uid=5&logout=number" << QVariant(42);
}

// The page's scripts run in a bare engine; logout() must not need a document.
void TestDemoPlatform::gamePageLogout()
{
    QFETCH(QString, query);
    QFETCH(QVariant, answer);

    const Reply reply = Get("/game.php?" + query);
    QCOMPARE(reply.status, 200);
    QJSEngine engine;
    const QString error = RunScripts(engine, reply.body);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJSValue hasLogout = engine.evaluate("typeof logout === 'function'");
    QCOMPARE(hasLogout.toBool(), answer.isValid());
    if (answer.isValid())
        QCOMPARE(engine.evaluate("logout()").toVariant(), answer);
}

void TestDemoPlatform::platformPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("official site") << "/"
                                   << "KivoOrvane 官方网站 - 玄穹游戏";
    QTest::newRow("recharge") << "/pay/?gid=83"
                              << "充值中心 - 玄穹游戏";
    QTest::newRow("customer service") << "/services/gamekf"
                                      << "客服中心 - 玄穹游戏";
    QTest::newRow("forum") << "/forum.php?mod=forumdisplay&fid=358"
                           << "KivoOrvane 玩家交流区 - 玄穹论坛";
}

void TestDemoPlatform::platformPages()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    const Reply reply = Get(path);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    QVERIFY(reply.body.contains("<title>" + title + "</title>"));
    QVERIFY2(!reply.body.contains("{{"), "a template field was left unfilled");
}

void TestDemoPlatform::flashGameIsAWholeMovie()
{
    const Reply reply = Get("/flash/orvane.swf");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "application/x-shockwave-flash");
    const QList<SwfTag> tags = SwfTags(reply.bytes);
    QVERIFY2(!tags.isEmpty(), "not a well-formed SWF file");
    constexpr int kFileAttributes = 69, kDoAction = 12, kDefineEditText = 37, kShowFrame = 1;
    QCOMPARE(tags.first().code, kFileAttributes); // required first in SWF 8 and later
    for (const int code : {kDoAction, kDefineEditText, kShowFrame}) {
        QVERIFY2(std::any_of(tags.cbegin(), tags.cend(),
                             [code](const SwfTag& tag) { return tag.code == code; }),
                 qPrintable(QString::number(code)));
    }
    for (const SwfTag& tag : tags) {
        if (tag.code == kDoAction) {
            const QString fault = ActionsFault(tag.body);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
    // The title, as UTF-8 device text.
    QVERIFY(reply.bytes.contains(QStringLiteral("奥凡大陆 演示").toUtf8()));
    // The key counter, and the key listener that the player calls.
    QVERIFY(reply.bytes.contains(QStringLiteral("按键：0").toUtf8()));
    for (const char* name : {"Key", "addListener", "onKeyDown", "getCode"})
        QVERIFY2(reply.bytes.contains(QByteArray(name) + '\0'), name);
    // Online: the configuration from the flashvar, the socket, the scores and the reports.
    for (const char* name : {"config", "LoadVars", "XMLSocket", "onData", "setInterval",
                             "sendAndLoad", "/flash/report?page=online&event="})
        QVERIFY2(reply.bytes.contains(QByteArray(name) + '\0'), name);
}

void TestDemoPlatform::flashPagesShowTheGame_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("element");

    // The game page and /flash/online take the movie from the resource host, pointed at its
    // configuration there; the saves page takes it from there alone, so it saves under that
    // host; the other pages play it alone, from their own origin.
    const QString movie = m_platform.resources.resolved(QUrl("/flash/orvane.swf")).toString();
    const QString flashvars =
        "config=" + m_platform.resources.resolved(QUrl("/flash/config.txt")).toString();
    QTest::newRow("game page") << "/game.php?serverid=S12&uid=5"
                               << "<object class=\"game-flash\" "
                                  "type=\"application/x-shockwave-flash\" data=\"" +
                                      movie + "\">\n      <param name=\"movie\" value=\"" + movie +
                                      "\">\n      <param name=\"flashvars\" value=\"" + flashvars +
                                      "\">";
    QTest::newRow("online") << "/flash/online"
                            << "<embed src=\"" + movie +
                                   "\" type=\"application/x-shockwave-flash\" width=\"100%\" "
                                   "height=\"100%\" flashvars=\"" +
                                   flashvars + "\">";
    const QString alone = "<embed src=\"/flash/orvane.swf\" type=\"application/x-shockwave-flash\" "
                          "width=\"100%\" height=\"100%\">";
    QTest::newRow("stage") << "/flash/stage" << alone;
    QTest::newRow("framed") << "/flash/framed"
                            << "<iframe src=\"/flash/stage\"";
    QTest::newRow("online framed") << "/flash/online-framed"
                                   << "<iframe src=\"/flash/online\"";
    QTest::newRow("saves") << "/flash/saves"
                           << "<embed src=\"" + movie +
                                  "\" type=\"application/x-shockwave-flash\" width=\"100%\" "
                                  "height=\"100%\">";
}

void TestDemoPlatform::flashPagesShowTheGame()
{
    QFETCH(QString, path);
    QFETCH(QString, element);

    const Reply reply = Get(path);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    QVERIFY2(reply.body.contains(element), qPrintable(reply.body));
}

void TestDemoPlatform::resourceHostServesOnlyTheGame_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");

    QTest::newRow("the game") << "/flash/orvane.swf" << 200
                              << QByteArray("application/x-shockwave-flash");
    QTest::newRow("its configuration") << "/flash/config.txt" << 200 << QByteArray("text/plain");
    const QByteArray html = "text/html; charset=utf-8";
    QTest::newRow("no policy file") << "/crossdomain.xml" << 404 << html;
    QTest::newRow("no game page") << "/game.php?serverid=S12" << 404 << html;
    QTest::newRow("no stage") << "/flash/stage" << 404 << html;
    QTest::newRow("no score endpoint") << "/game/score" << 404 << html;
    QTest::newRow("no home page") << "/" << 404 << html;
    QTest::newRow("below the game") << "/flash/orvane.swf/x" << 404 << html;
}

// Its requests go to the platform's log after its origin's host and port.
void TestDemoPlatform::resourceHostServesOnlyTheGame()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);

    const QUrl url = m_platform.resources.resolved(QUrl(path));
    const Reply reply = Finish(m_network.get(QNetworkRequest(url)));
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, contentType);
    if (path == "/flash/orvane.swf")
        QVERIFY(reply.bytes == Get(path).bytes);
    const QString line = QString("GET localhost:%1 %2").arg(m_platform.resources.port()).arg(path);
    QTRY_VERIFY_WITH_TIMEOUT(m_platform.LogLines().contains(line), TimeoutMs);
}

void TestDemoPlatform::onlineConfigPointsAtTheGameServers()
{
    const Reply reply = Finish(
        m_network.get(QNetworkRequest(m_platform.resources.resolved(QUrl("/flash/config.txt")))));
    QCOMPARE(reply.status, 200);
    // Url-encoded variables, as LoadVars reads them: nothing but printable ASCII.
    QVERIFY2(std::all_of(reply.bytes.cbegin(), reply.bytes.cend(),
                         [](char c) { return c > ' ' && c < 0x7f; }),
             reply.bytes.constData());
    const QUrlQuery config(reply.body);
    QCOMPARE(config.queryItems().size(), 4);
    QCOMPARE(config.queryItemValue("server", QUrl::FullyDecoded), "十二区 (双线)");
    QCOMPARE(config.queryItemValue("score", QUrl::FullyDecoded),
             QStringLiteral("http://127.0.0.1:%1/game/score").arg(m_platform.address.port()));
    QCOMPARE(config.queryItemValue("socketHost"), "localhost");
    QCOMPARE(config.queryItemValue("socketPort"), QString::number(m_platform.socketPort));
}

void TestDemoPlatform::crossDomainPolicyGrantsTheResourceHost()
{
    const Reply reply = Get("/crossdomain.xml");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/x-cross-domain-policy");
    QCOMPARE(reply.body, R"(<?xml version="1.0"?><cross-domain-policy>)"
                         R"(<site-control permitted-cross-domain-policies="master-only"/>)"
                         R"(<allow-access-from domain="localhost"/></cross-domain-policy>)");
}

// Two players, each with a cookie jar of their own: the first post of each hands out a cookie,
// which then names the player.
void TestDemoPlatform::scoresKeepEachPlayersBest()
{
    QNetworkAccessManager first, second;
    struct Post {
        QNetworkAccessManager* player;
        QByteArray score;
        QByteArray answer;
        bool newCookie;
    };
    const QList<Post> posts = {
        {&first, "5", "ok=1&best=5&count=1", true},   {&first, "3", "ok=1&best=5&count=2", false},
        {&second, "4", "ok=1&best=4&count=1", true},  {&first, "9", "ok=1&best=9&count=3", false},
        {&second, "0", "ok=1&best=4&count=2", false},
    };
    static const QRegularExpression cookie(
        R"(^demo_game=([0-9a-f]{32}); Max-Age=2592000; Path=/game$)");
    QHash<QNetworkAccessManager*, QString> tokens;
    QStringList logged;
    for (const Post& post : posts) {
        const QString sent = tokens.value(post.player, "none");
        const Reply reply = PostForm(*post.player, Url("/game/score"), "score=" + post.score);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, "text/plain");
        QCOMPARE(reply.bytes, post.answer);
        const QRegularExpressionMatch handedOut =
            cookie.match(QString::fromLatin1(reply.setCookie));
        QCOMPARE(handedOut.hasMatch(), post.newCookie);
        if (handedOut.hasMatch())
            tokens.insert(post.player, handedOut.captured(1));
        logged << "SCORE " + post.score + " cookie=" + sent;
    }
    QVERIFY(tokens.value(&first) != tokens.value(&second));
    QTRY_VERIFY_WITH_TIMEOUT(HoldsInOrder(m_platform.LogLines(), logged), TimeoutMs);
}

void TestDemoPlatform::gameEndpointsRejectBadRequests_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    const QString score = "/game/score";
    QTest::newRow("no form") << score << QByteArray("POST") << QByteArray() << 400;
    QTest::newRow("no value") << score << QByteArray("POST") << QByteArray("score=") << 400;
    QTest::newRow("not a number") << score << QByteArray("POST") << QByteArray("score=abc") << 400;
    QTest::newRow("negative") << score << QByteArray("POST") << QByteArray("score=-1") << 400;
    QTest::newRow("fraction") << score << QByteArray("POST") << QByteArray("score=1.5") << 400;
    QTest::newRow("too long") << score << QByteArray("POST") << QByteArray("score=1234567890")
                              << 400;
    QTest::newRow("another field")
        << score << QByteArray("POST") << QByteArray("score=1&x=2") << 400;
    QTest::newRow("twice") << score << QByteArray("POST") << QByteArray("score=1&score=2") << 400;
    QTest::newRow("another name") << score << QByteArray("POST") << QByteArray("points=3") << 400;
    QTest::newRow("score by GET") << score + "?score=1" << QByteArray("GET") << QByteArray() << 405;
    QTest::newRow("echo by GET") << "/game/echo" << QByteArray("GET") << QByteArray() << 405;
}

// A rejected score hands out no cookie.
void TestDemoPlatform::gameEndpointsRejectBadRequests()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    QNetworkRequest request(Url(path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    const Reply reply = Finish(m_network.sendCustomRequest(request, method, body));
    QCOMPARE(reply.status, status);
    QVERIFY(reply.setCookie.isEmpty());
    QCOMPARE(reply.allow, status == 405 ? QByteArray("POST") : QByteArray());
}

void TestDemoPlatform::echoAnswersTheBodyByteForByte_data()
{
    QTest::addColumn<QByteArray>("body");

    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte += char(value);
    QTest::newRow("every byte value") << everyByte;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a megabyte") << everyByte.repeated(4096);
}

void TestDemoPlatform::echoAnswersTheBodyByteForByte()
{
    QFETCH(QByteArray, body);

    QNetworkRequest request(Url("/game/echo"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    const Reply reply = Finish(m_network.post(request, body));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "application/octet-stream");
    QVERIFY(reply.bytes == body);
    const QString line = QString("ECHO %1 %2")
                             .arg(body.size())
                             .arg(QString::fromLatin1(
                                 QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex()));
    QTRY_VERIFY_WITH_TIMEOUT(m_platform.LogLines().contains(line), TimeoutMs);
}

void TestDemoPlatform::socketPolicyIsAnsweredOrWithheld_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("answered");

    QTest::newRow("answered") << QStringList() << true;
    QTest::newRow("withheld") << QStringList{"--no-socket-policy"} << false;
}

// Flash Player asks on the port it wants and expects the policy, then a closed connection.
void TestDemoPlatform::socketPolicyIsAnsweredOrWithheld()
{
    QFETCH(QStringList, options);
    QFETCH(bool, answered);

    Platform platform;
    const QString error = Start(platform, QStringList{"--port", "0"} + options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const std::unique_ptr<QTcpSocket> socket = ConnectToGame(platform.socketPort);
    socket->write(QByteArray("<policy-file-request/>") + '\0');
    const QByteArray policy = R"(<?xml version="1.0"?><cross-domain-policy>)"
                              R"(<allow-access-from domain="localhost" to-ports=")" +
                              QByteArray::number(platform.socketPort) +
                              R"("/></cross-domain-policy>)" + '\0';
    QCOMPARE(ReadUntilClosed(*socket), answered ? policy : QByteArray());
    QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);

    const QString line = answered ? "SOCKET policy sent" : "SOCKET policy withheld";
    QTRY_VERIFY_WITH_TIMEOUT(platform.LogLines().contains(line), TimeoutMs);
    QVERIFY(!platform.LogLines().contains("SOCKET open"));
}

// Heartbeats arrive whole, in pieces and several at once; each answer counts the game
// connections open at that moment.
void TestDemoPlatform::heartbeatsCountOpenGameConnections()
{
    Platform platform;
    const QString error = Start(platform, {"--port", "0"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const std::unique_ptr<QTcpSocket> first = ConnectToGame(platform.socketPort);
    first->write(Heartbeat(1));
    QCOMPARE(ReadMessage(*first), Online(1));

    const std::unique_ptr<QTcpSocket> second = ConnectToGame(platform.socketPort);
    second->write(Heartbeat(7).left(8));
    QVERIFY(second->waitForBytesWritten(TimeoutMs));
    second->write(Heartbeat(7).mid(8));
    QCOMPARE(ReadMessage(*second), Online(2));

    first->write(Heartbeat(2) + Heartbeat(3));
    QCOMPARE(ReadMessage(*first), Online(2));
    QCOMPARE(ReadMessage(*first), Online(2));

    second->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(platform.LogLines().contains("SOCKET closed"), TimeoutMs);
    first->write(Heartbeat(4));
    QCOMPARE(ReadMessage(*first), Online(1));

    QCOMPARE(platform.LogLines(), QStringList({
                                      "SOCKET open",
                                      "HEARTBEAT 1 players=1",
                                      "SOCKET open",
                                      "HEARTBEAT 7 players=2",
                                      "HEARTBEAT 2 players=2",
                                      "HEARTBEAT 3 players=2",
                                      "SOCKET closed",
                                      "HEARTBEAT 4 players=1",
                                  }));
}

void TestDemoPlatform::socketMessagesAreBounded_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("logged");

    QTest::newRow("longest message")
        << QByteArray(4096, 'x') + '\0' << "SOCKET unknown message of 4096 bytes";
    QTest::newRow("too long, ended")
        << QByteArray(4097, 'x') + '\0' << "SOCKET dropped: a message over 4096 bytes";
    QTest::newRow("too long, unended")
        << QByteArray(4097, 'x') << "SOCKET dropped: a message over 4096 bytes";
    QTest::newRow("too long after a heartbeat")
        << Heartbeat(1) + QByteArray(5000, 'x') << "SOCKET dropped: a message over 4096 bytes";
}

// A message over the bound ends the connection; up to it, the connection goes on.
void TestDemoPlatform::socketMessagesAreBounded()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, logged);

    Platform platform;
    const QString error = Start(platform, {"--port", "0"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const std::unique_ptr<QTcpSocket> socket = ConnectToGame(platform.socketPort);
    socket->write(sent);
    QTRY_VERIFY_WITH_TIMEOUT(platform.LogLines().contains(logged), TimeoutMs);
    if (logged.startsWith("SOCKET dropped")) {
        ReadUntilClosed(*socket);
        QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!platform.LogLines().contains("SOCKET closed"));
    } else {
        socket->write(Heartbeat(2));
        QCOMPARE(ReadMessage(*socket), Online(1));
    }
}

void TestDemoPlatform::vendorFilesAreThePackagesFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("packageFile");

    QTest::newRow("SWFObject") << "/vendor/swfobject.js" << QByteArray("text/javascript")
                               << "swfobject/index.js";
    QTest::newRow("ActionScript 3 movie")
        << "/vendor/video-js.swf" << QByteArray("application/x-shockwave-flash")
        << "videojs-swf/dist/video-js.swf";
}

void TestDemoPlatform::vendorFilesAreThePackagesFiles()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, packageFile);

    QFile original(QStringLiteral(DEMO_TESTCONTENT_PACKAGES "/") + packageFile);
    QVERIFY2(original.open(QIODevice::ReadOnly), qPrintable(original.fileName()));
    const Reply reply = Get(path);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, contentType);
    QVERIFY(reply.bytes == original.readAll());
}

void TestDemoPlatform::swfObjectPageEmbedsAsSitesDo_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("player"); // getFlashPlayerVersion() as the browser answers
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QString>("scriptAccess");
    QTest::addColumn<QString>("report");

    const QString flash32 = "{major: 32, minor: 0, release: 0}";
    QTest::newRow("demo game") << "" << flash32 << "/flash/orvane.swf"
                               << "sameDomain"
                               << "hasFlash=true&version=32.0.0&embedded=true";
    QTest::newRow("no Flash Player") << ""
                                     << "{major: 0, minor: 0, release: 0}"
                                     << "/flash/orvane.swf"
                                     << "sameDomain"
                                     << "hasFlash=false&version=0.0.0&embedded=false";
    QTest::newRow("too old a Flash Player") << ""
                                            << "{major: 8, minor: 0, release: 24}"
                                            << "/flash/orvane.swf"
                                            << "sameDomain"
                                            << "hasFlash=false&version=8.0.24&embedded=false";
    QTest::newRow("ActionScript 3 movie") << "movie=as3" << flash32 << "/vendor/video-js.swf"
                                          << "always"
                                          << "hasFlash=true&version=32.0.0&embedded=true";
}

// The page's script runs against a stand-in SWFObject that answers as a browser with that
// player would and calls the embed callback the way the library does.
void TestDemoPlatform::swfObjectPageEmbedsAsSitesDo()
{
    QFETCH(QString, query);
    QFETCH(QString, player);
    QFETCH(QString, movie);
    QFETCH(QString, scriptAccess);
    QFETCH(QString, report);

    const Reply reply = Get("/flash/swfobject?" + query);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    // The library loads in the head, before the script that embeds.
    const qsizetype library = reply.body.indexOf("<script src=\"/vendor/swfobject.js\"></script>");
    const qsizetype embed = reply.body.indexOf("swfobject.embedSWF(");
    QVERIFY(library >= 0 && library < embed && embed < reply.body.indexOf("</head>"));
    // Until the movie replaces it, the target holds the request to install Flash.
    const qsizetype target = reply.body.indexOf("<div id=\"game\">");
    const qsizetype message = reply.body.indexOf("请安装最新版 Flash Player");
    QVERIFY(target >= 0 && target < message && message < reply.body.indexOf("</div>", target));

    QJSEngine engine;
    engine.evaluate(QString(kReportingBrowser) + "var player = " + player + R"(;
        var embedded = null, asked = null;
        var swfobject = {
            embedSWF: function () { embedded = Array.prototype.slice.call(arguments); },
            hasFlashPlayerVersion: function (v) { asked = v; return player.major >= 9; },
            getFlashPlayerVersion: function () { return player; }
        };)");
    const QString error = RunScripts(engine, reply.body);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString arguments = engine.evaluate("embedded.slice(0, 6).join(' ')").toString();
    QCOMPARE(arguments, movie + " game 800 500 9.0.0 false");
    QCOMPARE(engine.evaluate("embedded[7].allowScriptAccess").toString(), scriptAccess);

    engine.evaluate("embedded[9]({success: player.major >= 9, id: 'game'})");
    QCOMPARE(engine.evaluate("asked").toString(), "9.0.0");
    QCOMPARE(engine.evaluate("reports.join(' ')").toString(),
             "/flash/report?page=swfobject&" + report);

    // Only the ActionScript 3 movie has a page function to call once it is ready.
    const bool videoPlayer = movie.startsWith("/vendor/");
    QCOMPARE(engine.evaluate("typeof videojs === 'object'").toBool(), videoPlayer);
    if (videoPlayer) {
        engine.evaluate("reports = []; videojs.Flash.onReady('game')");
        QCOMPARE(engine.evaluate("reports.join(' ')").toString(),
                 "/flash/report?page=swfobject&as3=ready");
    }
}

void TestDemoPlatform::swfObjectFrameIsOnTheOtherOrigin_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("frameHost");

    QTest::newRow("asked on 127.0.0.1") << "127.0.0.1"
                                        << ""
                                        << "localhost";
    QTest::newRow("asked on localhost") << "localhost"
                                        << ""
                                        << "127.0.0.1";
    QTest::newRow("ActionScript 3 movie") << "127.0.0.1"
                                          << "movie=as3"
                                          << "localhost";
    QTest::newRow("whole query passed on") << "127.0.0.1"
                                           << "movie=as3&x=%E4%B8%80"
                                           << "localhost";
}

void TestDemoPlatform::swfObjectFrameIsOnTheOtherOrigin()
{
    QFETCH(QString, host);
    QFETCH(QString, query);
    QFETCH(QString, frameHost);

    QUrl page = Url("/flash/swfobject-framed");
    page.setHost(host);
    if (!query.isEmpty())
        page.setQuery(query);
    const Reply reply = Finish(m_network.get(QNetworkRequest(page)));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    static const QRegularExpression frame(R"re(<iframe src="([^"]*)")re");
    const QRegularExpressionMatch match = frame.match(reply.body);
    QVERIFY2(match.hasMatch(), qPrintable(reply.body));
    const QUrl source(match.captured(1).replace("&amp;", "&"));

    QUrl expected = page;
    expected.setHost(frameHost);
    expected.setPath("/flash/swfobject");
    QCOMPARE(source, expected);
    // The platform answers there too.
    const Reply framed = Finish(m_network.get(QNetworkRequest(source)));
    QCOMPARE(framed.status, 200);
    QVERIFY(framed.body.contains("swfobject.embedSWF("));
}

void TestDemoPlatform::pluginCheckReportsWhatTheBrowserSays_data()
{
    QTest::addColumn<QString>("navigator");
    QTest::addColumn<QString>("report");

    const QString flash = "var flash = {description: 'Shockwave Flash 32.0 r0'};";
    QTest::newRow("no Flash") << "var navigator = {plugins: {}, mimeTypes: {}};"
                              << "plugin=none&mime=none";
    QTest::newRow("Flash") << flash + "var navigator = {plugins: {'Shockwave Flash': flash},"
                                      "mimeTypes: {'application/x-shockwave-flash':"
                                      "{enabledPlugin: flash}}};"
                           << "plugin=Shockwave%20Flash%2032.0%20r0&mime=enabled";
    QTest::newRow("type not enabled")
        << flash + "var navigator = {plugins: {'Shockwave Flash': flash},"
                   "mimeTypes: {'application/x-shockwave-flash': {enabledPlugin: null}}};"
        << "plugin=Shockwave%20Flash%2032.0%20r0&mime=none";
}

void TestDemoPlatform::pluginCheckReportsWhatTheBrowserSays()
{
    QFETCH(QString, navigator);
    QFETCH(QString, report);

    const Reply reply = Get("/flash/plugincheck");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    // The check is the first thing in the document.
    static const QRegularExpression firstInHead(
        R"(^<!DOCTYPE html>\s*<html[^>]*>\s*<head>\s*<script>)");
    QVERIFY(firstInHead.match(reply.body).hasMatch());

    QJSEngine engine;
    engine.evaluate(QString(kReportingBrowser) + navigator +
                    "var document = {addEventListener: function () {}};");
    const QString error = RunScripts(engine, reply.body);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(engine.evaluate("reports.join(' ')").toString(),
             "/flash/report?page=plugincheck&" + report);
}

void TestDemoPlatform::cspPagePolicies_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("header"); // "wasm", "strict" or none
    QTest::addColumn<QString>("meta");   // "wasm" or none

    QTest::newRow("default") << ""
                             << "wasm"
                             << "";
    QTest::newRow("strict") << "policy=strict"
                            << "strict"
                            << "";
    QTest::newRow("meta") << "policy=meta"
                          << ""
                          << "wasm";
    QTest::newRow("unknown policy") << "policy=other"
                                    << "wasm"
                                    << "";
}

void TestDemoPlatform::cspPagePolicies()
{
    QFETCH(QString, query);
    QFETCH(QString, header);
    QFETCH(QString, meta);

    const Reply reply = Get("/flash/csp?" + query);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    QVERIFY(reply.body.contains("<embed src=\"/flash/orvane.swf\""));
    static const QRegularExpression nonced(R"re(<script nonce="([A-Za-z0-9+/_=-]+)">)re");
    const QRegularExpressionMatch script = nonced.match(reply.body);
    QVERIFY2(script.hasMatch(), "no nonce'd script");

    // The nonce of the policy is the script's.
    const QHash<QString, QString> policies = {
        {"wasm", "script-src 'self' 'nonce-" + script.captured(1) +
                     "' 'wasm-unsafe-eval'; connect-src 'self'; object-src 'self'"},
        {"strict", "script-src 'self'; connect-src 'self'; object-src 'self'"},
    };
    QCOMPARE(QString::fromLatin1(reply.policy), policies.value(header));
    static const QRegularExpression metaPolicy(
        R"re(<meta http-equiv="Content-Security-Policy" content="([^"]*)">)re");
    const QRegularExpressionMatch element = metaPolicy.match(reply.body);
    QCOMPARE(element.captured(1), policies.value(meta));
    if (element.hasMatch())
        QVERIFY(element.capturedStart() < script.capturedStart());
}

// The page's script runs on a clock the test moves: a second of full speed, then a hidden
// second with no frames and one timer tick, as a throttled page gets.
void TestDemoPlatform::ratePageReportsWhatItGot()
{
    const Reply reply = Get("/flash/rate");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");

    QJSEngine engine;
    engine.evaluate(QString(kReportingBrowser) + R"(
        var now = 0;
        var performance = {now: function () { return now; }};
        var frames = [];
        function requestAnimationFrame(callback) { frames.push(callback); }
        var timers = {};
        function setInterval(callback, ms) { timers[ms] = callback; }
        var document = {visibilityState: 'visible', getElementById: function () { return {}; }};
        function frameAt(time) {
            now = time;
            var due = frames;
            frames = [];
            due.forEach(function (callback) { callback(time); });
        }
        function tickAt(time) { now = time; timers[100](); }
        function reportAt(time) { now = time; timers[1000](); })");
    const QString error = RunScripts(engine, reply.body);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJSValue run = engine.evaluate(R"(
        for (var t = 10; t < 1000; t += 20) frameAt(t);
        for (var t = 50; t < 1000; t += 100) tickAt(t);
        reportAt(1000);
        document.visibilityState = 'hidden';
        tickAt(1500);
        reportAt(2000);
        reports.join(' ');)");
    QCOMPARE(run.toString(), "/flash/report?page=rate&raf=50&timer=10&visible=visible "
                             "/flash/report?page=rate&raf=0&timer=1&visible=hidden");
}

void TestDemoPlatform::rechargeNotice_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("notice");

    QTest::newRow("paid") << "tester"
                          << "gid=83&amount=100"
                          << "账号 tester 充值 100 元，获得 1000 元宝";
    QTest::newRow("not logged in") << ""
                                   << "gid=83&amount=100"
                                   << "请先<a href=\"/lander/wex\">登录</a>";
    QTest::newRow("unoffered amount") << "tester"
                                      << "gid=83&amount=7"
                                      << "请选择充值金额";
    QTest::newRow("not a number") << "tester"
                                  << "gid=83&amount=x"
                                  << "请选择充值金额";
    QTest::newRow("markup player") << "<i>"
                                   << "gid=83&amount=10"
                                   << "账号 &lt;i&gt; 充值 10 元";
}

void TestDemoPlatform::rechargeNotice()
{
    QFETCH(QString, player);
    QFETCH(QString, query);
    QFETCH(QString, notice);

    QNetworkAccessManager network;
    if (!player.isEmpty()) {
        const QNetworkCookie session("demo_user", QUrl::toPercentEncoding(player));
        network.cookieJar()->setCookiesFromUrl({session}, m_platform.address);
    }
    const Reply reply = Finish(network.get(QNetworkRequest(Url("/pay/?" + query))));
    QCOMPARE(reply.status, 200);
    QVERIFY2(reply.body.contains(notice), qPrintable(reply.body));
}

void TestDemoPlatform::unknownPathsAre404_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("unknown") << "/no/such/page";
    QTest::newRow("landing page prefix") << "/lander/wexx";
    QTest::newRow("below the game page") << "/game.php/x";
    QTest::newRow("recharge without slash") << "/pay";
    QTest::newRow("below the Flash game") << "/flash/orvane.swf/x";
    QTest::newRow("the resource host's configuration") << "/flash/config.txt";
    QTest::newRow("other vendor file") << "/vendor/swfobject.min.js";
    QTest::newRow("markup") << "/%3Cb%3Ex";
}

void TestDemoPlatform::unknownPathsAre404()
{
    QFETCH(QString, path);

    const Reply reply = Get(path);
    QCOMPARE(reply.status, 404);
    QCOMPARE(reply.contentType, "text/html; charset=utf-8");
    QVERIFY(reply.body.contains("页面不存在"));
    QVERIFY(reply.body.contains("<code>" + Escaped(QUrl(path).path()) + "</code>"));
}

void TestDemoPlatform::requestLogRecordsRequests()
{
    QNetworkAccessManager network;
    QCOMPARE(Get("/game.php?serverid=S12&uid=5").status, 200);
    QCOMPARE(PostForm(network, Url("/lander/login"), "account=logger").status, 200);
    QCOMPARE(Get("/missing?x=1").status, 404);
    const QString report = "/flash/report?page=plugincheck&plugin=Shockwave%20Flash&mime=none";
    const Reply reported = Get(report);
    QCOMPARE(reported.status, 200);
    QVERIFY(reported.bytes.isEmpty());

    const QStringList expected = {
        "GET /game.php?serverid=S12&uid=5",
        "POST /lander/login",
        "GET /lander/wex", // the redirect after the login
        "GET /missing?x=1",
        "GET " + report, // as sent, still percent-encoded
    };
    const auto lastLines = [&] {
        const QStringList lines = m_platform.LogLines();
        return lines.mid(qMax(0, lines.size() - expected.size()));
    };
    QTRY_COMPARE_WITH_TIMEOUT(lastLines(), expected, TimeoutMs);
}

void TestDemoPlatform::refusesToStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    const QString resourcePort = QString::number(m_platform.resources.port());
    const QString socketPort = QString::number(m_platform.socketPort);
    QTest::newRow("port in use") << QStringList{"--port",
                                                QString::number(m_platform.address.port())}
                                 << 1;
    QTest::newRow("resource port in use")
        << QStringList{"--port", "0", "--resource-port", resourcePort} << 1;
    QTest::newRow("socket port in use")
        << QStringList{"--port", "0", "--resource-port", "0", "--socket-port", socketPort} << 1;
    QTest::newRow("port not a number") << QStringList{"--port", "abc"} << 2;
    QTest::newRow("port out of range") << QStringList{"--port", "70000"} << 2;
    QTest::newRow("resource port not a number")
        << QStringList{"--port", "0", "--resource-port", "x"} << 2;
    QTest::newRow("socket port out of range")
        << QStringList{"--port", "0", "--socket-port", "65536"} << 2;
    QTest::newRow("no room for the derived ports") << QStringList{"--port", "65534"} << 2;
    QTest::newRow("log not writable")
        << QStringList{"--port", "0", "--log", m_platform.dir.filePath("missing/dir/requests.log")}
        << 1;
}

void TestDemoPlatform::refusesToStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    QProcess process;
    process.start(DEMO_PLATFORM_BINARY, arguments);
    QVERIFY(process.waitForFinished(TimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(!process.readAllStandardError().isEmpty());
}

void TestDemoPlatform::portsFollowTheOptions_data()
{
    QTest::addColumn<bool>("given"); // the resource and socket ports on the command line
    QTest::addColumn<int>("resourceOffset");
    QTest::addColumn<int>("socketOffset");

    QTest::newRow("derived from the port") << false << 1 << 2;
    QTest::newRow("given") << true << 2 << 1;
}

void TestDemoPlatform::portsFollowTheOptions()
{
    QFETCH(bool, given);
    QFETCH(int, resourceOffset);
    QFETCH(int, socketOffset);

    const int base = FreePortRun(3);
    QVERIFY(base != 0);
    QStringList options = {"--port", QString::number(base)};
    if (given) {
        options << "--resource-port" << QString::number(base + resourceOffset) << "--socket-port"
                << QString::number(base + socketOffset);
    }
    Platform platform;
    const QString error = Start(platform, options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(platform.address.port(), base);
    QCOMPARE(platform.resources.port(), base + resourceOffset);
    QCOMPARE(int(platform.socketPort), base + socketOffset);
}

// Browsers try ::1 first for "localhost".
void TestDemoPlatform::answersOnIpv6Loopback()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHostIPv6))
        QSKIP("this machine has no IPv6 loopback");
    for (QUrl url : {Url("/flash/report?page=ipv6"),
                     m_platform.resources.resolved(QUrl("/flash/config.txt"))}) {
        url.setHost("::1");
        QCOMPARE(Finish(m_network.get(QNetworkRequest(url))).status, 200);
    }
}

void TestDemoPlatform::refusesPortTakenOnIpv6Loopback()
{
    QTcpServer other;
    if (!other.listen(QHostAddress::LocalHostIPv6))
        QSKIP("this machine has no IPv6 loopback");
    QProcess process;
    process.start(DEMO_PLATFORM_BINARY, {"--port", QString::number(other.serverPort())});
    QVERIFY(process.waitForFinished(TimeoutMs));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void TestDemoPlatform::stopsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");

    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestDemoPlatform::stopsCleanlyOnSignal()
{
    QFETCH(int, signalNumber);

    Platform platform;
    const QString error = Start(platform, {"--port", "0"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QNetworkAccessManager network;
    const QUrl landing = platform.address.resolved(QUrl("/lander/wex"));
    QCOMPARE(Finish(network.get(QNetworkRequest(landing))).status, 200);

    QCOMPARE(::kill(pid_t(platform.process.processId()), signalNumber), 0);
    QVERIFY(platform.process.waitForFinished(TimeoutMs));
    QCOMPARE(platform.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(platform.process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestDemoPlatform)
#include "tst_demoplatform.moc"
