#include "demoplatform.h"
#include "e2eharness.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The close part of the window-button strip at the caption's right end of a game window.
QPoint CloseButton()
{
    return QPoint(e2e::ScreenSize().width() - 86 + 28 + 29 + 16, 14);
}

// The client's main window once its game window fills the screen and the page has asked for its
// movie; 0 when it does not come.
e2e::WindowId WaitInGame(const DemoPlatform& demo, e2e::Client& client)
{
    const e2e::WindowId window = client.MainWindow();
    const bool inGame =
        window != 0 && QTest::qWaitFor(
                           [&] {
                               return e2e::WindowGeometry(window).size() == e2e::ScreenSize() &&
                                      demo.CountRequests(demo.GameMovieRequest()) >= 1;
                           },
                           30000);
    return inGame ? window : 0;
}

// A client started right on the demo's game page with the query given, once it is in the game;
// its main window goes to window.
std::unique_ptr<e2e::Client> StartInGame(const DemoPlatform& demo, const QString& query,
                                         e2e::WindowId* window)
{
    auto client = std::make_unique<e2e::Client>(
        demo.ClientEnvironment() + QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") +
                                               demo.Url(QStringLiteral("/game.php?") + query)});
    *window = WaitInGame(demo, *client);
    return client;
}

// The close button, then Yes: the game is left and this client ends.
bool LeaveGame(e2e::Client& client, e2e::WindowId window)
{
    return e2e::ClickAt(CloseButton()) && e2e::WaitForQuestion(client.Pid(), window) != 0 &&
           e2e::Xdotool({QStringLiteral("key"), QStringLiteral("Return")}) &&
           QTest::qWaitFor([&] { return client.Process().state() == QProcess::NotRunning; }, 20000);
}

} // namespace

// Pages that try to keep the player in the game when they ask to leave.
class tst_E2eExit : public QObject {
    Q_OBJECT

private slots:
    void hostilePagesCannotHoldTheQuestion_data();
    void hostilePagesCannotHoldTheQuestion();
    void leavingAGameLeavesNoHelperBehind();
    void laterMenusOpenAfterAHostileGameIsLeft();
    void theFreshClientKeepsTheLandingPageOption();
};

void tst_E2eExit::hostilePagesCannotHoldTheQuestion_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::newRow("alerts in a loop") << QStringLiteral("alertloop");
    QTest::newRow("ten megabytes of answer") << QStringLiteral("huge");
    QTest::newRow("markup as answer") << QStringLiteral("html");
}

void tst_E2eExit::hostilePagesCannotHoldTheQuestion()
{
    QFETCH(QString, behaviour);
    DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    // The client starts right on the hostile game page.
    e2e::WindowId window = 0;
    const auto client =
        StartInGame(demo, QStringLiteral("serverid=S12&logout=") + behaviour, &window);
    QVERIFY2(window != 0, qPrintable(client->Log()));
    const QSize screen = e2e::ScreenSize();

    QElapsedTimer asked;
    asked.start();
    QVERIFY(e2e::ClickAt(CloseButton()));
    const e2e::WindowId question = e2e::WaitForQuestion(client->Pid(), window);
    QVERIFY2(question != 0, "no question came");
    qInfo("The question came %lld ms after the click", asked.elapsed());
    // Nothing of the page's covers it: it has the keyboard, it fits the screen, and the
    // client shows no other window.
    QCOMPARE(e2e::ActiveWindow(), question);
    const QRect shown = e2e::WindowGeometry(question);
    QVERIFY2(QRect(QPoint(0, 0), screen).contains(shown),
             qPrintable(
                 QStringLiteral("the question is %1 x %2").arg(shown.width()).arg(shown.height())));
    QCOMPARE(e2e::VisibleWindows(client->Pid()).size(), 2);

    // Enter says Yes: the game is left.
    QVERIFY(e2e::Xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(client->Process().state() == QProcess::NotRunning, 20000);
}

void tst_E2eExit::leavingAGameLeavesNoHelperBehind()
{
    DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    e2e::WindowId window = 0;
    const auto client = StartInGame(demo, QStringLiteral("serverid=S12"), &window);
    QVERIFY2(window != 0, qPrintable(client->Log()));
    const QList<e2e::ProcessStamp> helpers = e2e::Descendants(client->Pid());
    QVERIFY2(!helpers.isEmpty(), "the browser engine runs no helper process");

    QVERIFY(LeaveGame(*client, window));
    // The player is back in a fresh lobby, and nothing of the old client lives on beside it.
    QTRY_COMPARE_WITH_TIMEOUT(client->Processes().size(), 1, 30000);
    QVERIFY(!e2e::WaitForWindows(client->Processes().constFirst(), QStringLiteral("KivoOrvane"), 1)
                 .isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(helpers.cbegin(), helpers.cend(), e2e::IsRunning), 20000);
}

// The window manager is the desktop's, not the client's: whatever a game's page did while it
// was left, the next client's popup menus still open.
void tst_E2eExit::laterMenusOpenAfterAHostileGameIsLeft()
{
    DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    e2e::WindowId window = 0;
    const auto client = StartInGame(demo, QStringLiteral("serverid=S12&logout=alertloop"), &window);
    QVERIFY2(window != 0, qPrintable(client->Log()));
    QVERIFY(LeaveGame(*client, window));

    QTRY_COMPARE_WITH_TIMEOUT(client->Processes().size(), 1, 30000);
    const qint64 later = client->Processes().constFirst();
    const QList<e2e::WindowId> windows =
        e2e::WaitForWindows(later, QStringLiteral("KivoOrvane"), 1);
    QVERIFY(!windows.isEmpty());
    // Its first page is the same game again.
    const e2e::WindowId laterWindow = windows.constFirst();
    const QSize screen = e2e::ScreenSize();
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(laterWindow).size(), screen, 30000);
    QVERIFY(e2e::OpenTrayMenu(later, laterWindow).isValid());
    QVERIFY(e2e::Xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_COMPARE(e2e::VisibleWindows(later).size(), 1);
    QVERIFY(e2e::ClickAt(QPoint(screen.width() - 138 + 22, 14)));
    QVERIFY(e2e::WaitForMenu(later, laterWindow).isValid());
}

// The landing page given on the command line is the fresh client's too, though the settings
// name another.
void tst_E2eExit::theFreshClientKeepsTheLandingPageOption()
{
    DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    const QString game = QStringLiteral("/game.php?serverid=S12&via=option");
    e2e::Client client(demo.ClientEnvironment(),
                       {QStringLiteral("--landing-page"), demo.Url(game)});
    const e2e::WindowId window = WaitInGame(demo, client);
    QVERIFY2(window != 0, qPrintable(client.Log()));
    QVERIFY(LeaveGame(client, window));

    QTRY_COMPARE_WITH_TIMEOUT(client.Processes().size(), 1, 30000);
    const QList<e2e::WindowId> windows =
        e2e::WaitForWindows(client.Processes().constFirst(), QStringLiteral("KivoOrvane"), 1);
    QVERIFY(!windows.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(demo.CountRequests(QStringLiteral("GET ") + game) >= 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(windows.constFirst()).size(), e2e::ScreenSize(),
                              30000);
    QCOMPARE(demo.CountRequests(QStringLiteral("GET /lander/wex")), 0);
}

QTEST_GUILESS_MAIN(tst_E2eExit)
#include "tst_e2e_exit.moc"
