// F11 shows the game page alone on the whole screen and F11 or Escape leave it, also while the
// page has the keyboard; a game page that asks for full screen gets the same, and the page
// and the window leave it together.
#include "gamestage.h"
#include "lobbysession.h"
#include "skin/menuex.h"

#include <QFile>
#include <QTest>

namespace {

// A point of the demo game page's own full-screen switch (240 x 120 at the page's corner), in
// page coordinates, and one so near the page's top edge that only a page filling the screen
// puts it there.
const QPoint kPageSwitch(100, 60);
const QPoint kPageSwitchTop(100, 8);
// Where the game caption puts the hosted page.
const QPoint kPageOrigin(2, 28);

// Whether the window manager has the window in its full-screen state.
bool IsFullScreen(e2e::WindowId window)
{
    return e2e::Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                              QStringLiteral("_NET_WM_STATE")})
        .value_or(QString())
        .contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
}

// Full screen as the player sees it: the whole screen, the page up to its corners (the game
// caption trims them).
bool ShowsFullScreen(e2e::WindowId window)
{
    return IsFullScreen(window) &&
           e2e::WindowGeometry(window) == QRect(QPoint(0, 0), e2e::ScreenSize()) &&
           e2e::WindowUnderPointer(QPoint(0, 0)) != e2e::RootWindow();
}

} // namespace

class tst_E2eFullScreen : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void keysAndMenuToggleFullScreenInAGameOnly();
    void pageAsksForFullScreenAndLeavesIt();

private:
    // A client whose lobby shows the demo platform's page at landingPage, or its landing page.
    void Start(const QString& landingPage = {});
    int Reports(const QString& state) const;

    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eFullScreen::cleanup()
{
    m_lobby.reset();
}

void tst_E2eFullScreen::Start(const QString& landingPage)
{
    // The game window starts maximised, as it does without a window of an earlier run.
    QFile::remove(e2e::PlayerSettingsFile());
    m_lobby = std::make_unique<e2e::LobbySession>();
    QStringList environment;
    if (!landingPage.isEmpty())
        environment << QStringLiteral("VESK_LANDING_PAGE_URL=") + m_lobby->demo.Url(landingPage);
    const QString failure = m_lobby->Start(environment);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

int tst_E2eFullScreen::Reports(const QString& state) const
{
    return m_lobby->demo.CountRequests(QStringLiteral("GET /flash/report?page=game&fullscreen=") +
                                       state);
}

void tst_E2eFullScreen::keysAndMenuToggleFullScreenInAGameOnly()
{
    Start();
    const e2e::WindowId window = m_lobby->window;
    const QRect lobby = e2e::WindowGeometry(window);

    // In the lobby F11 does nothing. F9's hide and show come after it, so once the window is
    // back, F11 has had its turn.
    QVERIFY(e2e::PressKey(QStringLiteral("F11")));
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_VERIFY(e2e::VisibleWindows(m_lobby->client->Pid()).isEmpty());
    QVERIFY(e2e::PressKey(QStringLiteral("F9")));
    QTRY_COMPARE(e2e::VisibleWindows(m_lobby->client->Pid()).size(), 1);
    QVERIFY(!IsFullScreen(window));
    QCOMPARE(e2e::WindowGeometry(window), lobby);

    QVERIFY(e2e::EnterServer(m_lobby->demo, window, m_lobby->origin, QStringLiteral("S12")));
    const QRect stage = e2e::WaitForStage(e2e::WindowGeometry(window), 600);
    QVERIFY2(stage.width() >= 600, "the game is not on screen");
    // A window that does not cover the screen, so leaving shows where it comes back to.
    QVERIFY(e2e::Xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("14"),
                          QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                          QStringLiteral("1")}));
    QTRY_VERIFY(e2e::WindowGeometry(window).size() != e2e::ScreenSize());
    const QRect restored = e2e::WindowGeometry(window);

    // The page has the keyboard: a click on the game gives it the focus.
    QVERIFY(e2e::ClickAt(restored.topLeft() + kPageOrigin + QPoint(restored.width() / 2, 300)));
    QVERIFY(e2e::PressKey(QStringLiteral("F11")));
    QTRY_VERIFY_WITH_TIMEOUT(ShowsFullScreen(window), 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!IsFullScreen(window), 10000);
    QTRY_COMPARE(e2e::WindowGeometry(window), restored);

    QVERIFY(e2e::PressKey(QStringLiteral("F11")));
    QTRY_VERIFY_WITH_TIMEOUT(ShowsFullScreen(window), 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("F11")));
    QTRY_VERIFY_WITH_TIMEOUT(!IsFullScreen(window), 10000);
    QTRY_COMPARE(e2e::WindowGeometry(window), restored);
    QCOMPARE(e2e::WindowUnderPointer(restored.topLeft()), e2e::RootWindow());

    // The tray menu's item, the same way.
    const QRect menu = e2e::OpenTrayMenu(m_lobby->client->Pid(), window);
    QVERIFY(menu.isValid());
    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_FULLSCREEN)));
    QTRY_VERIFY_WITH_TIMEOUT(ShowsFullScreen(window), 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(window), restored, 10000);
}

void tst_E2eFullScreen::pageAsksForFullScreenAndLeavesIt()
{
    // The game page with its own full-screen switch, in place of the landing page.
    Start(QStringLiteral("/game.php?serverid=S12&uid=5&fullscreen=button"));
    const e2e::WindowId window = m_lobby->window;
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(window).size(), e2e::ScreenSize(), 30000);
    QVERIFY(e2e::WaitForStage(e2e::WindowGeometry(window), 600).width() >= 600);

    // Full screen needs the player's click; a page still settling may let the first pass.
    const auto clickSwitchUntil = [&](const QPoint& at, const QString& state, int count) {
        return QTest::qWaitFor(
            [&] {
                return Reports(state) >= count ||
                       (e2e::ClickAt(at) &&
                        QTest::qWaitFor([&] { return Reports(state) >= count; }, 3000));
            },
            30000);
    };
    QVERIFY(clickSwitchUntil(kPageOrigin + kPageSwitch, QStringLiteral("on"), 1));
    QTRY_VERIFY_WITH_TIMEOUT(ShowsFullScreen(window), 10000);

    // The page leaves, and the window with it.
    QVERIFY(clickSwitchUntil(kPageSwitchTop, QStringLiteral("off"), 1));
    QTRY_VERIFY_WITH_TIMEOUT(!IsFullScreen(window), 10000);
    QTRY_COMPARE(e2e::WindowUnderPointer(QPoint(0, 0)), e2e::RootWindow());

    // The player leaves, and the page is told.
    QVERIFY(clickSwitchUntil(kPageOrigin + kPageSwitch, QStringLiteral("on"), 2));
    QTRY_VERIFY_WITH_TIMEOUT(ShowsFullScreen(window), 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(Reports(QStringLiteral("off")) == 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!IsFullScreen(window), 10000);
    QCOMPARE(Reports(QStringLiteral("refused")), 0);
}

QTEST_GUILESS_MAIN(tst_E2eFullScreen)
#include "tst_e2e_fullscreen.moc"
