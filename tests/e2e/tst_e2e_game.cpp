#include "desktopbrowser.h"
#include "lobbysession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The minimum size a game window can be dragged to.
const QSize kMinimum(1000, 620);

// Presses at from and moves to `to` a pixel or two at a time, as a hand would: the resize
// follows the pointer in 20 ms ticks and an edge stops, rather than jumps, at the minimum.
bool Drag(const QPoint& from, const QPoint& to, int pixelsPerStep = 2)
{
    QStringList arguments = {QStringLiteral("mousemove"), QString::number(from.x()),
                             QString::number(from.y()), QStringLiteral("mousedown"),
                             QStringLiteral("1")};
    const QPoint delta = to - from;
    const int steps =
        std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / pixelsPerStep);
    for (int step = 1; step <= steps; ++step) {
        const QPoint point = from + delta * step / steps;
        // A window manager that takes a move over starts from where the pointer is when it
        // does: after the first step it is given the time a busy machine needs for that.
        arguments << QStringLiteral("mousemove") << QString::number(point.x())
                  << QString::number(point.y()) << QStringLiteral("sleep")
                  << QString::fromLatin1(step == 1 ? "0.3" : "0.01");
    }
    arguments << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup")
              << QStringLiteral("1");
    return e2e::Xdotool(arguments);
}

int WhitePixels(const QImage& image, const QRect& area)
{
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            white += image.pixel(x, y) == 0xffffffffu;
    }
    return white;
}

} // namespace

class tst_E2eGame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lobbyButtonsOpenTheDefaultBrowser();
    void lobbyWindowIsDraggedBySkin();
    void hotkeysInBothModes();
    void enteringAServerMaximisesTheWindow();
    void edgeDragStopsAtTheMinimumSize();
    void leavingWithThePagesPromptRestartsInTheLobby();
    void leavingWithoutPromptAsksTheSkinnedDialog();

private:
    void StartClient();
    void EnterServer(const QString& server);
    void WaitForRestartInTheLobby();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<e2e::RecordingBrowser> m_browser;
    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eGame::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A game window that an earlier test restored would come back instead of maximising.
    QFile::remove(e2e::PlayerSettingsFile());
    m_lobby = std::make_unique<e2e::LobbySession>();
    StartClient();
}

void tst_E2eGame::cleanup()
{
    m_lobby.reset();
}

void tst_E2eGame::StartClient()
{
    m_browser = std::make_unique<e2e::RecordingBrowser>(m_dir->path());
    QVERIFY(m_browser->IsInstalled());
    const QString failure = m_lobby->Start({m_browser->ClientEnvironment()});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(m_lobby->demo.CountRequests(QStringLiteral("GET /lander/wex")), 1);
}

void tst_E2eGame::EnterServer(const QString& server)
{
    QVERIFY(e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, server));
}

void tst_E2eGame::WaitForRestartInTheLobby()
{
    const qint64 oldPid = m_lobby->client->Pid();
    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->client->Process().state() == QProcess::NotRunning, 20000);
    QList<qint64> fresh;
    QTRY_VERIFY_WITH_TIMEOUT((fresh = m_lobby->client->Processes()).size() == 1, 20000);
    QVERIFY(fresh.first() != oldPid);
    const QList<e2e::WindowId> windows =
        e2e::WaitForWindows(fresh.first(), QStringLiteral("KivoOrvane"), 1, 30000);
    QCOMPARE(windows.size(), 1);
    QTRY_COMPARE(e2e::WindowGeometry(windows.first()).size(), QSize(1024, 700));
    // The fresh client is on the landing page again.
    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->demo.CountRequests(QStringLiteral("GET /lander/wex")) == 2,
                             30000);
}

void tst_E2eGame::lobbyButtonsOpenTheDefaultBrowser()
{
    struct Button {
        QPoint centre;
        QString address;
    };
    const QList<Button> buttons = {
        {{295 + 74, 200}, m_lobby->demo.Url(QStringLiteral("/"))},
        {{444 + 74, 200}, m_lobby->demo.Url(QStringLiteral("/forum.php?mod=forumdisplay&fid=358"))},
        {{593 + 74, 200}, m_lobby->demo.Url(QStringLiteral("/pay/?gid=83"))},
        {{742 + 74, 200}, m_lobby->demo.Url(QStringLiteral("/services/gamekf"))},
    };
    QStringList expected;
    for (const Button& button : buttons) {
        QVERIFY(e2e::ClickAt(m_lobby->origin + button.centre));
        expected << button.address;
        QTRY_COMPARE(m_browser->OpenedAddresses(), expected);
    }
}

void tst_E2eGame::lobbyWindowIsDraggedBySkin()
{
    // A point on the roof of the lobby picture, away from every button.
    const QPoint roof = m_lobby->origin + QPoint(300, 95);
    QVERIFY(Drag(roof, roof + QPoint(60, 40)));
    // The window manager takes the move over from the first motion on, so the window
    // follows the pointer to within the first step or two.
    QTRY_VERIFY(
        (e2e::WindowGeometry(m_lobby->window).topLeft() - (m_lobby->origin + QPoint(60, 40)))
            .manhattanLength() <= 4);
    QCOMPARE(e2e::WindowGeometry(m_lobby->window).size(), QSize(1024, 700));
}

void tst_E2eGame::hotkeysInBothModes()
{
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(e2e::VisibleWindows(m_lobby->client->Pid()).isEmpty());
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_COMPARE(e2e::VisibleWindows(m_lobby->client->Pid()).size(), 1);

    EnterServer(QStringLiteral("S12"));
    // F5 reloads the game page without asking. A reload made while the page is still
    // loading merges into that load, so F5 is pressed again until the platform sees the
    // page once more; each press reloads at most once.
    const QString game = QStringLiteral("GET /game.php?serverid=S12&uid=5");
    const int before = m_lobby->demo.CountRequests(game);
    for (int press = 0; press < 5 && m_lobby->demo.CountRequests(game) == before; ++press) {
        QVERIFY(e2e::PressKey(QStringLiteral("F5")));
        (void)QTest::qWaitFor([&] { return m_lobby->demo.CountRequests(game) > before; }, 3000);
    }
    QCOMPARE(m_lobby->demo.CountRequests(game), before + 1);

    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(e2e::VisibleWindows(m_lobby->client->Pid()).isEmpty());
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_COMPARE(e2e::VisibleWindows(m_lobby->client->Pid()).size(), 1);
}

void tst_E2eGame::enteringAServerMaximisesTheWindow()
{
    EnterServer(QStringLiteral("S12"));
    const QSize screen = e2e::ScreenSize();
    QTRY_COMPARE(e2e::WindowGeometry(m_lobby->window), QRect(QPoint(0, 0), screen));

    // Opaque: where the lobby outline had a hole, the window is now there.
    const e2e::WindowId root = e2e::RootWindow();
    QTRY_VERIFY(e2e::WindowUnderPointer(QPoint(screen.width() / 2, 3)) != root);
    QVERIFY(e2e::WindowUnderPointer(QPoint(2, 2)) != root);

    // The caption shows the server's title in white where the title goes.
    QTRY_VERIFY(WhitePixels(e2e::Screenshot(), QRect(36, 5, 200, 16)) > 40);
    // The two top corners are trimmed.
    QCOMPARE(e2e::WindowUnderPointer(QPoint(0, 0)), root);
}

void tst_E2eGame::edgeDragStopsAtTheMinimumSize()
{
    EnterServer(QStringLiteral("S12"));
    const QSize screen = e2e::ScreenSize();
    QTRY_COMPARE(e2e::WindowGeometry(m_lobby->window).size(), screen);
    // The game's Flash loads its movie last, once its heavy start-up is over; until then the
    // client can be slow to hear of its own size changes.
    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->demo.CountRequests(m_lobby->demo.GameMovieRequest()) >= 1,
                             30000);

    // A double click on the caption, away from the strips, restores the window.
    QVERIFY(e2e::Xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("14"),
                          QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                          QStringLiteral("1")}));
    QTRY_VERIFY(e2e::WindowGeometry(m_lobby->window).size() != screen);
    // The client hears of its restored size from the window manager a moment after the X
    // server has it; a drag before that would start as a press on a maximised window.
    QVERIFY(e2e::Xdotool({QStringLiteral("sleep"), QStringLiteral("1")}));
    const QRect restored = e2e::WindowGeometry(m_lobby->window);

    // Drag the right edge, then the bottom edge, far past the minimum. An edge follows the
    // cursor and stops once the cursor comes within the minimum of the opposite edge.
    const auto dragEdge = [this](bool right) {
        const QRect window = e2e::WindowGeometry(m_lobby->window);
        const QPoint edge = right ? QPoint(window.right(), window.center().y())
                                  : QPoint(window.center().x(), window.bottom());
        return Drag(edge, edge - (right ? QPoint(120, 0) : QPoint(0, 120)), 1);
    };
    // The last 20 ms tick before the cursor crossed the minimum decides where the edge stops.
    const auto near = [](int actual, int minimum) {
        return actual >= minimum && actual <= minimum + 12;
    };
    QVERIFY(dragEdge(true));
    QTRY_VERIFY(near(e2e::WindowGeometry(m_lobby->window).width(), kMinimum.width()));
    QCOMPARE(e2e::WindowGeometry(m_lobby->window).height(), restored.height());
    QVERIFY(dragEdge(false));
    QTRY_VERIFY(near(e2e::WindowGeometry(m_lobby->window).height(), kMinimum.height()));
    QVERIFY(near(e2e::WindowGeometry(m_lobby->window).width(), kMinimum.width()));
    // The top-left corner stayed where it was.
    QCOMPARE(e2e::WindowGeometry(m_lobby->window).topLeft(), restored.topLeft());
}

void tst_E2eGame::leavingWithThePagesPromptRestartsInTheLobby()
{
    EnterServer(QStringLiteral("S12"));
    const QSize screen = e2e::ScreenSize();
    QTRY_COMPARE(e2e::WindowGeometry(m_lobby->window).size(), screen);

    // The close part of the window-button strip at the caption's right end.
    const QPoint close(screen.width() - 86 + 28 + 29 + 16, 14);
    QVERIFY(e2e::ClickAt(close));
    const e2e::WindowId question = e2e::WaitForQuestion(m_lobby->client->Pid(), m_lobby->window);
    QVERIFY2(question != 0, "the page's prompt was not asked");
    QVERIFY(e2e::Xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(question)}));
    QVERIFY(e2e::PressKey(QStringLiteral("Return")));
    WaitForRestartInTheLobby();
}

void tst_E2eGame::leavingWithoutPromptAsksTheSkinnedDialog()
{
    // Server 7's page answers its logout call with an empty prompt.
    EnterServer(QStringLiteral("S7"));
    const QSize screen = e2e::ScreenSize();
    const QPoint close(screen.width() - 86 + 28 + 29 + 16, 14);
    const QString caption = QStringLiteral("KivoOrvane【7】区");
    // The title follows the game page once it is in place, which is after the window has grown;
    // the page's zoom report shows it is.
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_lobby->demo.Requests().filter(QStringLiteral("page=%2Fgame.php")).isEmpty(), 20000);

    QVERIFY(e2e::ClickAt(close));
    const e2e::WindowId dialog = e2e::WaitForQuestion(m_lobby->client->Pid(), m_lobby->window);
    QVERIFY2(dialog != 0, "the confirmation dialog did not appear");
    // Captioned with the server's title.
    QCOMPARE(e2e::WindowTitle(dialog), caption);
    // The dialog's No button (75 x 23 at 186, 72).
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(dialog).topLeft() + QPoint(186 + 37, 72 + 11)));
    // No: the dialog goes, the game stays.
    QTRY_COMPARE(e2e::VisibleWindows(m_lobby->client->Pid()),
                 QList<e2e::WindowId>{m_lobby->window});
    QCOMPARE(e2e::WindowGeometry(m_lobby->window).size(), screen);
    QCOMPARE(m_lobby->client->Process().state(), QProcess::Running);

    // Asked again: one dialog, and Yes leaves the game.
    QVERIFY(e2e::ClickAt(close));
    const e2e::WindowId again = e2e::WaitForQuestion(m_lobby->client->Pid(), m_lobby->window);
    QVERIFY(again != 0);
    QCOMPARE(e2e::VisibleWindows(m_lobby->client->Pid()).size(), 2);
    // Its Yes button (75 x 23 at 110, 72).
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(again).topLeft() + QPoint(110 + 37, 72 + 11)));
    WaitForRestartInTheLobby();
}

QTEST_GUILESS_MAIN(tst_E2eGame)
#include "tst_e2e_game.moc"
