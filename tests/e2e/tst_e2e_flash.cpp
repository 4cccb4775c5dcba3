// The hosted pages play the demo platform's Flash game through the emulator the client
// injects: on the game page and inside a frame, drawn, animated, answering the keyboard
// without a click and the mouse, with its Chinese text, saving its shared object, and
// without a request leaving the machine.
#include "demoplatform.h"
#include "e2eharness.h"
#include "gamestage.h"
#include "outboundrecorder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using namespace e2e;

const QPoint kFirstServerCard(279, 105);

// Presses an arrow key until the game lights its key lamp: a key pressed while the movie is
// still starting is lost, as it was with a plug-in.
bool ArrowKeyReachesTheGame(const QRect& stage)
{
    return QTest::qWaitFor(
        [&] {
            return Xdotool({QStringLiteral("key"), QStringLiteral("Right")}) &&
                   QTest::qWaitFor([&] { return KeyLampLit(stage); }, 2000);
        },
        20000);
}

// The names of the process's threads, as the kernel keeps them.
QStringList ThreadNames(qint64 pid)
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

} // namespace

class tst_E2eFlash : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void requestsLeavingTheMachineAreSeen();
    void gamePagePlaysTheFlashGame();
    void flashInAFramePlays();

private:
    void StartClient(const QString& landingPage);

    std::unique_ptr<OutboundRecorder> m_outbound;
    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<e2e::Client> m_client;
    e2e::WindowId m_window = 0;
};

void tst_E2eFlash::init()
{
    // A fresh profile: whatever local storage holds afterwards, this run wrote.
    QVERIFY(QDir(ProfileFolder()).removeRecursively());
    m_outbound = std::make_unique<OutboundRecorder>();
    QVERIFY(m_outbound->IsListening());
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
}

void tst_E2eFlash::cleanup()
{
    m_client.reset();
    m_demo.reset();
    m_outbound.reset();
}

void tst_E2eFlash::StartClient(const QString& landingPage)
{
    QStringList environment = m_demo->ClientEnvironment();
    environment << QStringLiteral("VESK_LANDING_PAGE_URL=") + landingPage
                << m_outbound->ClientEnvironment();
    m_client = std::make_unique<e2e::Client>(environment);
    m_window = m_client->MainWindow();
    QVERIFY(m_window != 0);
}

// The observation below is only worth something if it sees a request that does leave.
void tst_E2eFlash::requestsLeavingTheMachineAreSeen()
{
    StartClient(QStringLiteral("http://flash.invalid/lander/wex"));
    QTRY_VERIFY_WITH_TIMEOUT(m_outbound->Requests().contains(
                                 QStringLiteral("GET http://flash.invalid/lander/wex HTTP/1.1")),
                             30000);
}

void tst_E2eFlash::gamePagePlaysTheFlashGame()
{
    StartClient(m_demo->Url(QStringLiteral("/lander/wex")));
    const QPoint origin = e2e::WindowGeometry(m_window).topLeft();
    QTRY_VERIFY_WITH_TIMEOUT(e2e::ChangedLobbyPixels(e2e::Screenshot(), origin) > 1000, 30000);
    const QString request = QStringLiteral("GET /game.php?serverid=S12&uid=5");
    QTRY_VERIFY_WITH_TIMEOUT(
        m_demo->CountRequests(request) >= 1 ||
            (ClickAt(origin + e2e::kLobbyBrowserArea.topLeft() + kFirstServerCard) &&
             m_demo->CountRequests(request) >= 1),
        30000);
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(m_window).size(), e2e::ScreenSize(), 20000);

    // The game's 800 x 500 area, drawn at its own aspect ratio.
    const QRect window = e2e::WindowGeometry(m_window);
    const QRect stage = WaitForStage(window, 600);
    QVERIFY2(stage.width() >= 600, "the game is not on screen");
    QVERIFY2(std::abs(double(stage.width()) / stage.height() - kStageAspect) < 0.03,
             qPrintable(QStringLiteral("stage %1 x %2").arg(stage.width()).arg(stage.height())));
    QVERIFY(Animates(stage));

    // The Chinese title is drawn: the emulator has no Chinese glyphs of its own.
    const QRect titleBand(stage.left(), stage.top(), stage.width(), stage.height() / 5);
    QVERIFY(CountColour(e2e::Screenshot(), titleBand, kTitle) > 200);

    // Keys reach the game without a click into it.
    QVERIFY(!KeyLampLit(stage));
    QVERIFY(ArrowKeyReachesTheGame(stage));

    // A click recolours the lantern.
    QCOMPARE(CountColour(e2e::Screenshot(), stage, kFirstClickColour), 0);
    QVERIFY(ClickAt(stage.topLeft() + QPoint(stage.width() / 8, stage.height() / 3)));
    QTRY_VERIFY_WITH_TIMEOUT(CountColour(e2e::Screenshot(), stage, kFirstClickColour) > 1000,
                             10000);

    // The emulator reads the gamepads at every frame; the engine never starts polling the
    // devices for it, as the plug-in gave movies no gamepads.
    QVERIFY(!ThreadNames(m_client->Pid()).contains(QStringLiteral("Gamepad polling")));

    // The game's start and click are saved in the page origin's local storage.
    QTRY_VERIFY_WITH_TIMEOUT(LocalStorageHolds("localhost/flash/orvane.swf/vesk_demo"), 30000);
    QCOMPARE(m_outbound->Requests(), QStringList());
}

void tst_E2eFlash::flashInAFramePlays()
{
    StartClient(m_demo->Url(QStringLiteral("/flash/framed")));
    const QRect lobbyArea =
        e2e::kLobbyBrowserArea.translated(e2e::WindowGeometry(m_window).topLeft());
    const QRect stage = WaitForStage(lobbyArea, 300);
    QVERIFY2(stage.width() >= 300, "the framed game is not on screen");
    QVERIFY(lobbyArea.contains(stage));
    QVERIFY(Animates(stage));
    QCOMPARE(m_demo->CountRequests(QStringLiteral("GET /flash/stage")), 1);
    QCOMPARE(m_outbound->Requests(), QStringList());
}

QTEST_GUILESS_MAIN(tst_E2eFlash)
#include "tst_e2e_flash.moc"
