// Pages that fail are noticed and recovered: an unreachable or silent platform gives way to
// the client's own failure page and is tried again by itself, only while the window is
// shown; a renderer killed from outside is reloaded once, and killed again soon it is
// explained in the client's page, whose retry button brings the game back.
#include "demoplatform.h"
#include "e2eharness.h"
#include "gamestage.h"
#include "webhost/recoveryrules.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

namespace {

using namespace e2e;
using std::chrono::milliseconds;

// The failure page as its stylesheet paints it: the page, its panel and the retry button.
constexpr QRgb kPageColour = 0xff260b0b;
constexpr QRgb kPanelColour = 0xff3a1111;
constexpr QRgb kButtonColour = 0xffb3261e;

const QString kLanding = QStringLiteral("GET /lander/wex");
const QString kGame = QStringLiteral("GET /game.php?serverid=S12&uid=5");

// Long enough for the first `retries` automatic retries, with room for a busy machine.
int RetriesWithin(std::size_t retries)
{
    milliseconds total = std::chrono::seconds(15);
    for (std::size_t step = 0; step < retries; ++step)
        total += kRetrySteps[step];
    return static_cast<int>(total.count());
}

// Where the failure page's retry button is within area; empty when it is not there.
QRect RetryButton(const QImage& screen, const QRect& area)
{
    QRect button;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            if (screen.pixel(x, y) == kButtonColour)
                button |= QRect(x, y, 1, 1);
        }
    }
    return button;
}

// Whether the client's failure page fills the area: nearly all of it in the page's and the
// panel's colours, with the retry button on it.
bool FailurePageFills(const QImage& screen, const QRect& area)
{
    int samples = 0;
    int painted = 0;
    for (int y = area.top(); y <= area.bottom(); y += 5) {
        for (int x = area.left(); x <= area.right(); x += 5) {
            const QRgb pixel = screen.pixel(x, y);
            ++samples;
            painted += pixel == kPageColour || pixel == kPanelColour;
        }
    }
    return samples > 0 && painted * 10 >= samples * 8 && RetryButton(screen, area).width() > 40;
}

// A loopback port nothing listens on.
quint16 ClosedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Accepts connections, reads the requests and never answers.
class SilentServer {
public:
    SilentServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { m_received[socket] += socket->readAll(); });
            }
        });
    }

    bool IsListening() const { return m_server.isListening(); }
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Requests that began with the line, over all connections so far.
    int CountRequests(const QString& line) const
    {
        int count = 0;
        for (const QByteArray& received : m_received)
            count += static_cast<int>(received.count(line.toUtf8() + ' '));
        return count;
    }

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_received;
};

QList<qint64> ChildProcesses(const QHash<qint64, qint64>& parents, qint64 parent)
{
    QList<qint64> children;
    for (auto entry = parents.cbegin(); entry != parents.cend(); ++entry) {
        if (entry.value() == parent)
            children << entry.key();
    }
    return children;
}

// The client's renderer processes: the engine's zygote forks them, and they keep its command
// line, so they are the grandchildren of the client.
QList<qint64> RendererProcesses(qint64 client)
{
    QHash<qint64, qint64> parents;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...", where the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(entry.toLongLong(), fields[1].toLongLong());
    }
    QList<qint64> renderers;
    for (const qint64 helper : ChildProcesses(parents, client)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(helper));
        if (commandLine.open(QIODevice::ReadOnly) &&
            commandLine.readAll().contains("QtWebEngineProcess"))
            renderers << ChildProcesses(parents, helper);
    }
    return renderers;
}

// Kills the client's renderers as the system would when memory runs out; how many it killed.
int KillRenderers(qint64 client)
{
    int killed = 0;
    for (const qint64 renderer : RendererProcesses(client))
        killed += ::kill(static_cast<pid_t>(renderer), SIGKILL) == 0;
    return killed;
}

} // namespace

class tst_E2ePageFailures : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void unreachableLandingPageIsTriedAgainUntilItLoads();
    void noRetryWhileTheWindowIsHidden();
    void silentServerIsShownAsFailedAndTriedAgain();
    void refreshWhileTheFirstPageLoadsAsksForItAgain();
    void deadRendererIsReloadedOnceThenExplained();

private:
    void StartClient(const QString& landingPage, const QStringList& environment = {});
    QRect LobbyArea() const;
    void ShowsTheLandingPage();

    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<Client> m_client;
    WindowId m_window = 0;
};

void tst_E2ePageFailures::cleanup()
{
    m_client.reset();
    m_demo.reset();
}

void tst_E2ePageFailures::StartClient(const QString& landingPage, const QStringList& environment)
{
    m_client = std::make_unique<Client>(
        environment + QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") + landingPage});
    m_window = m_client->MainWindow();
    QVERIFY(m_window != 0);
}

QRect tst_E2ePageFailures::LobbyArea() const
{
    return kLobbyBrowserArea.translated(WindowGeometry(m_window).topLeft());
}

void tst_E2ePageFailures::ShowsTheLandingPage()
{
    const QPoint origin = WindowGeometry(m_window).topLeft();
    QTRY_VERIFY_WITH_TIMEOUT(!FailurePageFills(Screenshot(), LobbyArea()) &&
                                 ChangedLobbyPixels(Screenshot(), origin) > 1000,
                             20000);
}

void tst_E2ePageFailures::unreachableLandingPageIsTriedAgainUntilItLoads()
{
    const quint16 port = ClosedPort();
    QVERIFY(port != 0);
    StartClient(QStringLiteral("http://127.0.0.1:%1/lander/wex").arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(FailurePageFills(Screenshot(), LobbyArea()), 30000);
    // Where the landing page would be, and nowhere else.
    const QPoint origin = WindowGeometry(m_window).topLeft();
    QCOMPARE(ChangedLobbyPixels(Screenshot(), origin, QRect(0, 100, 290, 500)), 0);
    QCOMPARE(ChangedLobbyPixels(Screenshot(), origin, QRect(295, 560, 593, 60)), 0);

    // The platform comes back; nobody touches the client.
    m_demo = std::make_unique<DemoPlatform>(port);
    QVERIFY(m_demo->IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(m_demo->CountRequests(kLanding) >= 1, RetriesWithin(2));
    ShowsTheLandingPage();
}

void tst_E2ePageFailures::noRetryWhileTheWindowIsHidden()
{
    const quint16 port = ClosedPort();
    QVERIFY(port != 0);
    StartClient(QStringLiteral("http://127.0.0.1:%1/lander/wex").arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(FailurePageFills(Screenshot(), LobbyArea()), 30000);
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(VisibleWindows(m_client->Pid()).isEmpty());

    m_demo = std::make_unique<DemoPlatform>(port);
    QVERIFY(m_demo->IsRunning());
    // Hidden for longer than the first wait, the client stays away.
    const QDeadlineTimer hidden(kRetrySteps[0] + std::chrono::seconds(5));
    while (!hidden.hasExpired()) {
        QCOMPARE(m_demo->Requests(), QStringList());
        QTest::qWait(200);
    }

    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_COMPARE(VisibleWindows(m_client->Pid()).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_demo->CountRequests(kLanding) >= 1, RetriesWithin(1));
    ShowsTheLandingPage();
}

void tst_E2ePageFailures::silentServerIsShownAsFailedAndTriedAgain()
{
    SilentServer silent;
    QVERIFY(silent.IsListening());
    StartClient(silent.Url(QStringLiteral("/lander/wex")));
    QTRY_VERIFY_WITH_TIMEOUT(silent.CountRequests(kLanding) == 1, 30000);
    QElapsedTimer asked;
    asked.start();

    QTRY_VERIFY_WITH_TIMEOUT(
        FailurePageFills(Screenshot(), LobbyArea()),
        static_cast<int>(milliseconds(kStallBound + std::chrono::seconds(20)).count()));
    // A slow server has its time; a second less for the way the request took to arrive.
    QVERIFY(milliseconds(asked.elapsed()) >= kStallBound - std::chrono::seconds(1));
    QCOMPARE(silent.CountRequests(kLanding), 1);
    QTRY_VERIFY_WITH_TIMEOUT(silent.CountRequests(kLanding) == 2, RetriesWithin(1));
}

// F5 before the first page has arrived asks for that page again, as F5 does on any page; the
// blank page the window starts on is not what the player wants back.
void tst_E2ePageFailures::refreshWhileTheFirstPageLoadsAsksForItAgain()
{
    SilentServer silent;
    QVERIFY(silent.IsListening());
    StartClient(silent.Url(QStringLiteral("/lander/wex")));
    QTRY_VERIFY_WITH_TIMEOUT(silent.CountRequests(kLanding) == 1, 30000);
    QVERIFY(e2e::PressKey(QStringLiteral("F5")));
    // Well before the stall bound, whose retry would ask again anyway.
    QTRY_VERIFY_WITH_TIMEOUT(silent.CountRequests(kLanding) == 2,
                             static_cast<int>(milliseconds(kStallBound / 3).count()));
}

void tst_E2ePageFailures::deadRendererIsReloadedOnceThenExplained()
{
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    StartClient(m_demo->Url(QStringLiteral("/lander/wex")), m_demo->ClientEnvironment());
    const QPoint origin = WindowGeometry(m_window).topLeft();
    QTRY_VERIFY_WITH_TIMEOUT(ChangedLobbyPixels(Screenshot(), origin) > 1000, 30000);
    QVERIFY(EnterServer(*m_demo, m_window, origin, QStringLiteral("S12")));
    const QRect window = WindowGeometry(m_window);
    QVERIFY(WaitForStage(window, 600).width() >= 600);

    QVERIFY(KillRenderers(m_client->Pid()) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(kGame), 2, 20000);
    QVERIFY(WaitForStage(window, 600).width() >= 600);
    QVERIFY(m_client->Log().contains(QLatin1String("was killed (exit code 9); reloading")));

    // Dead again within the minute: the client says so over the whole game area.
    QVERIFY(KillRenderers(m_client->Pid()) > 0);
    const QRect gameArea = window.adjusted(2, 28, -2, -2);
    QTRY_VERIFY_WITH_TIMEOUT(FailurePageFills(Screenshot(), gameArea), 20000);
    QVERIFY(m_client->Log().contains(QLatin1String("again within a minute")));
    QCOMPARE(m_demo->CountRequests(kGame), 2);

    QVERIFY(ClickAt(RetryButton(Screenshot(), gameArea).center()));
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(kGame), 3, 20000);
    QVERIFY(WaitForStage(window, 600).width() >= 600);
}

QTEST_GUILESS_MAIN(tst_E2ePageFailures)
#include "tst_e2e_pagefailures.moc"
