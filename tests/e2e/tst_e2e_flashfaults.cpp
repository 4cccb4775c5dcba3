// The game's servers in trouble: a resource host that trickles, resets, answers 500, serves a
// 100 MiB movie or a policy file without end, and a socket server that stalls or floods. The
// movie gets its failure, whole answers or none, in good time; the client says so once in its
// log and F9 hides and shows its window all along. Each fault is the demo platform's own
// (--fault); the socket faults need the master socket policy on port 843, so root.
#include "demoplatform.h"
#include "e2eharness.h"
#include "gamestage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

namespace {

using namespace e2e;

const QString kWindowTitle = QStringLiteral("KivoOrvane");
const QString kConfigFailed = QStringLiteral("GET /flash/report?page=online&event=config&ok=0");
const QString kConfigLoaded = QStringLiteral("GET /flash/report?page=online&event=config&ok=1");
const QString kSocketConnected = QStringLiteral("GET /flash/report?page=online&event=socket&ok=1");
const QString kSocketFailed = QStringLiteral("GET /flash/report?page=online&event=socket&ok=0");
// What a flood may cost: the client reads a server at most 1 MiB a second, for the 10 s after
// which it closes a flooding socket, plus what waits in the buffers on the way.
constexpr qint64 kFloodTakenAtMost = 32 * 1024 * 1024;

int CountMatching(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    int count = 0;
    for (QRegularExpressionMatchIterator match = expression.globalMatch(text); match.hasNext();
         match.next())
        ++count;
    return count;
}

// The platform with the fault. With port 843 it may have to wait: another test's platform
// may hold the port for a while.
std::unique_ptr<DemoPlatform> StartPlatform(const QString& fault, bool masterPolicy)
{
    QStringList arguments{QStringLiteral("--fault"), fault};
    if (masterPolicy)
        arguments += {QStringLiteral("--socket-policy-port"), QStringLiteral("843")};
    const QDeadlineTimer deadline(120000);
    auto demo = std::make_unique<DemoPlatform>(0, arguments);
    while (!demo->IsRunning() && masterPolicy && !deadline.hasExpired()) {
        QTest::qWait(500);
        demo = std::make_unique<DemoPlatform>(0, arguments);
    }
    return demo;
}

qint64 FloodTaken(const DemoPlatform& demo)
{
    static const QRegularExpression line(
        QStringLiteral("^SOCKET flood ended: (\\d+) bytes taken$"));
    for (const QString& request : demo.Requests()) {
        const QRegularExpressionMatch match = line.match(request);
        if (match.hasMatch())
            return match.captured(1).toLongLong();
    }
    return -1;
}

} // namespace

class tst_E2eFlashFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aResourceHostInTroubleFailsTheLoadOnce_data();
    void aResourceHostInTroubleFailsTheLoadOnce();
    void aSocketServerInTroubleEndsTheSocketOnce_data();
    void aSocketServerInTroubleEndsTheSocketOnce();

private:
    // The online game on a page of its own, shown by a client of this platform.
    void StartGame();
    // F9 hides the window and F9 shows it again.
    void ToggleByF9();

    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<Client> m_client;
};

void tst_E2eFlashFaults::init()
{
    QVERIFY(QDir(ProfileFolder()).removeRecursively());
}

void tst_E2eFlashFaults::cleanup()
{
    m_client.reset();
    m_demo.reset();
}

void tst_E2eFlashFaults::StartGame()
{
    m_client = std::make_unique<Client>(m_demo->ClientEnvironment() +
                                        QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") +
                                                    m_demo->Url(QStringLiteral("/flash/online"))});
    QVERIFY(m_client->MainWindow() != 0);
}

void tst_E2eFlashFaults::ToggleByF9()
{
    QVERIFY(PressKey(QStringLiteral("F9")));
    QTRY_VERIFY_WITH_TIMEOUT(VisibleWindows(m_client->Pid(), kWindowTitle).isEmpty(), 10000);
    QVERIFY(PressKey(QStringLiteral("F9")));
    QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows(m_client->Pid(), kWindowTitle).size(), 1, 10000);
}

void tst_E2eFlashFaults::aResourceHostInTroubleFailsTheLoadOnce_data()
{
    QTest::addColumn<QString>("fault");
    // The request the fault lies in, as the platform logs it ("R": the resource host's port).
    QTest::addColumn<QString>("faultyRequest");
    // What the movie reports: its configuration failed, or, for the huge movie, loaded.
    QTest::addColumn<QString>("outcome");
    // The client's one line about it, a pattern; none when nothing failed.
    QTest::addColumn<QString>("logLine");
    // How long the movie may wait for it: several times the bound that ends the fault.
    QTest::addColumn<int>("withinMs");

    const QString configFailed =
        QStringLiteral("^.*A Flash request of \\S+ to http://localhost:\\d+/flash/config.txt "
                       "failed: %1$");
    QTest::newRow("1000 bytes a second")
        << "slow-config"
        << "GET localhost:R /flash/config.txt" << kConfigFailed
        << configFailed.arg(QStringLiteral("slower than 16384 bytes in 10 s")) << 45000;
    QTest::newRow("reset halfway") << "reset-config"
                                   << "GET localhost:R /flash/config.txt" << kConfigFailed
                                   << configFailed.arg(QStringLiteral(".+")) << 45000;
    QTest::newRow("500") << "error-config"
                         << "GET localhost:R /flash/config.txt" << kConfigFailed
                         << QStringLiteral("^.*A Flash request of \\S+ to http://localhost:\\d+/"
                                           "flash/config.txt was answered 500 Internal Server "
                                           "Error$")
                         << 45000;
    QTest::newRow("policy file without end")
        << "endless-policy"
        << "GET localhost:R /crossdomain.xml" << kConfigFailed
        << QStringLiteral("^.*The policy file http://127.0.0.1:\\d+/crossdomain.xml was cut "
                          "off: not read within 10 s$")
        << 45000;
    QTest::newRow("100 MiB movie")
        << "huge-movie"
        << "GET localhost:R /flash/orvane.swf" << kConfigLoaded << QString() << 120000;
}

void tst_E2eFlashFaults::aResourceHostInTroubleFailsTheLoadOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, faultyRequest);
    QFETCH(QString, outcome);
    QFETCH(QString, logLine);
    QFETCH(int, withinMs);
    m_demo = StartPlatform(fault, false);
    QVERIFY(m_demo->IsRunning());
    faultyRequest.replace(QStringLiteral(":R "),
                          QStringLiteral(":%1 ").arg(QUrl(m_demo->ResourceBase()).port()));
    StartGame();
    if (QTest::currentTestFailed())
        return;

    // While the fault goes on, the window hides and shows.
    QTRY_VERIFY_WITH_TIMEOUT(m_demo->Requests().contains(faultyRequest), 40000);
    ToggleByF9();
    if (QTest::currentTestFailed())
        return;

    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(outcome), 1, withinMs);
    if (logLine.isEmpty())
        QCOMPARE(CountMatching(m_client->Log(), QStringLiteral("^.*A Flash request.*$")), 0);
    else
        QCOMPARE(CountMatching(m_client->Log(), logLine), 1);
    ToggleByF9();
}

void tst_E2eFlashFaults::aSocketServerInTroubleEndsTheSocketOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("serverSaw");
    // What the movie reports about its socket, in this order.
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("stalled") << "stalled-socket"
                             << "SOCKET stalled" << QStringList{kSocketFailed}
                             << QStringLiteral("^.*The socket policy of (127.0.0.1|\\[::1\\]):843 "
                                               "was cut off: no answer within 3 s$");
    QTest::newRow("flooding") << "flooding-socket"
                              << "SOCKET flooding" << QStringList{kSocketConnected, kSocketFailed}
                              << QStringLiteral("^.*Closed a Flash socket to localhost:\\d+: its "
                                                "server sent over 1048576 bytes a second for "
                                                "10 s$");
}

void tst_E2eFlashFaults::aSocketServerInTroubleEndsTheSocketOnce()
{
    if (geteuid() != 0)
        QSKIP("the master socket policy's port 843 needs root");
    QFETCH(QString, fault);
    QFETCH(QString, serverSaw);
    QFETCH(QStringList, reports);
    QFETCH(QString, logLine);
    m_demo = StartPlatform(fault, true);
    QVERIFY2(m_demo->IsRunning(), "port 843 stayed taken");
    StartGame();
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY_WITH_TIMEOUT(m_demo->Requests().contains(serverSaw), 40000);
    ToggleByF9();
    if (QTest::currentTestFailed())
        return;

    for (const QString& report : reports)
        QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(report), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(CountMatching(m_client->Log(), logLine), 1, 10000);
    if (fault == QLatin1String("flooding-socket")) {
        // The client let the flood in only so far before it closed the socket.
        QTRY_VERIFY_WITH_TIMEOUT(FloodTaken(*m_demo) >= 0, 10000);
        QVERIFY2(FloodTaken(*m_demo) < kFloodTakenAtMost,
                 qPrintable(QString::number(FloodTaken(*m_demo))));
    }
    ToggleByF9();
}

QTEST_MAIN(tst_E2eFlashFaults)
#include "tst_e2e_flashfaults.moc"
