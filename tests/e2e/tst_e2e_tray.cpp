#include "lobbysession.h"
#include "skin/menuex.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("KivoOrvane");

} // namespace

class tst_E2eTray : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void doubleClickOnTheIconHidesAndShows();
    void minimisedGameComesBackAsItWas();
    void trayMenuOpensAtTheCursorAndExits();
    void settingsButtonMenuRefreshesTheGame();

private:
    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eTray::init()
{
    // Every case enters the game as a first start does, maximised, whatever a run before left.
    QFile::remove(e2e::PlayerSettingsFile());
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_VERIFY_WITH_TIMEOUT(e2e::TrayIcon(m_lobby->client->Pid()) != 0, 40000);
}

void tst_E2eTray::cleanup()
{
    m_lobby.reset();
}

void tst_E2eTray::doubleClickOnTheIconHidesAndShows()
{
    const QPoint icon = e2e::SettledTrayIcon(m_lobby->client->Pid()).center();
    const QStringList doubleClick = {
        QStringLiteral("mousemove"), QString::number(icon.x()),  QString::number(icon.y()),
        QStringLiteral("click"),     QStringLiteral("--repeat"), QStringLiteral("2"),
        QStringLiteral("--delay"),   QStringLiteral("80"),       QStringLiteral("1")};
    QVERIFY(e2e::Xdotool(doubleClick));
    QTRY_VERIFY(e2e::VisibleWindows(m_lobby->client->Pid(), kTitle).isEmpty());
    // Hidden, the client keeps its icon.
    QVERIFY(e2e::TrayIcon(m_lobby->client->Pid()) != 0);
    QVERIFY(e2e::Xdotool(doubleClick));
    QTRY_COMPARE(e2e::VisibleWindows(m_lobby->client->Pid(), kTitle).size(), 1);
}

// F9 and the icon put a minimised window back on screen, maximised as it was before, instead
// of hiding it.
void tst_E2eTray::minimisedGameComesBackAsItWas()
{
    const qint64 pid = m_lobby->client->Pid();
    const e2e::WindowId window = m_lobby->window;
    QTRY_VERIFY_WITH_TIMEOUT(e2e::ChangedLobbyPixels(e2e::Screenshot(), m_lobby->origin) > 1000,
                             30000);
    QVERIFY(e2e::EnterServer(m_lobby->demo, window, m_lobby->origin, QStringLiteral("S12")));
    const QRect game = e2e::WindowGeometry(window);
    const QPoint minimiseButton(e2e::ScreenSize().width() - 86 + 14, 14);
    const QPoint icon = e2e::SettledTrayIcon(pid).center();
    const QList<QStringList> bringBack = {
        {QStringLiteral("key"), QStringLiteral("F9")},
        {QStringLiteral("mousemove"), QString::number(icon.x()), QString::number(icon.y()),
         QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}};
    for (const QStringList& input : bringBack) {
        QVERIFY(e2e::ClickAt(minimiseButton));
        QTRY_VERIFY_WITH_TIMEOUT(e2e::VisibleWindows(pid, kTitle).isEmpty(), 10000);
        QVERIFY(e2e::Xdotool(input));
        QTRY_COMPARE_WITH_TIMEOUT(e2e::VisibleWindows(pid, kTitle), QList<e2e::WindowId>{window},
                                  10000);
        if (e2e::WindowManager() == QStringLiteral("i3")) {
            // A tiling manager tiles a window shown again: it fills the workspace, which
            // leaves out the tray's panel at the bottom.
            QTRY_VERIFY(e2e::WindowGeometry(window).topLeft() == game.topLeft() &&
                        e2e::WindowGeometry(window).width() == game.width());
        } else {
            QTRY_COMPARE(e2e::WindowGeometry(window), game);
        }
        QTRY_COMPARE(e2e::ActiveWindow(), window);
    }
}

void tst_E2eTray::trayMenuOpensAtTheCursorAndExits()
{
    const QPoint icon = e2e::SettledTrayIcon(m_lobby->client->Pid()).center();
    const QRect menu = e2e::OpenTrayMenu(m_lobby->client->Pid(), m_lobby->window);
    QVERIFY(menu.isValid());
    // Its corner is at the cursor; the icon sits in the screen's corner, so the menu opens
    // up and to the left of it.
    QVERIFY2(menu.adjusted(-1, -1, 1, 1).contains(icon),
             qPrintable(QStringLiteral("menu %1,%2 %3x%4")
                            .arg(menu.x())
                            .arg(menu.y())
                            .arg(menu.width())
                            .arg(menu.height())));
    QCOMPARE(menu.height(), e2e::MenuHeight());

    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_EXIT)));
    // Exit in the lobby ends the client at once, with no fresh one.
    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->client->Process().state() == QProcess::NotRunning, 20000);
    QVERIFY(m_lobby->client->Processes().isEmpty());
}

void tst_E2eTray::settingsButtonMenuRefreshesTheGame()
{
    QTRY_VERIFY_WITH_TIMEOUT(e2e::ChangedLobbyPixels(e2e::Screenshot(), m_lobby->origin) > 1000,
                             30000);
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    const QString game = QStringLiteral("GET /game.php?serverid=S12&uid=5");
    const int before = m_lobby->demo.CountRequests(game);

    // The settings button, 44 by 19, sits at (W - 138, 5) in the game caption; its menu
    // drops from the button's lower-left corner, moved left only as far as the screen asks.
    const QSize screen = e2e::ScreenSize();
    const QPoint corner(screen.width() - 138, 5 + 19);
    QVERIFY(e2e::ClickAt(corner + QPoint(22, -10)));
    QRect menu = e2e::WaitForMenu(m_lobby->client->Pid(), m_lobby->window);
    QVERIFY(menu.isValid());
    QCOMPARE(menu.topLeft(),
             QPoint(std::min(corner.x(), screen.width() - menu.width()), corner.y()));
    e2e::Screenshot()
        .copy(menu.adjusted(-200, -40, 40, 40) & QRect(QPoint(0, 0), screen))
        .save(QDir::temp().filePath(QStringLiteral("vesk-settings-menu.png")));

    // A reload asked for while the page is still loading merges into that load, so the
    // player asks again until the platform sees the page once more.
    for (int attempt = 0; attempt < 5 && m_lobby->demo.CountRequests(game) == before; ++attempt) {
        if (attempt > 0) {
            QVERIFY(e2e::ClickAt(corner + QPoint(22, -10)));
            menu = e2e::WaitForMenu(m_lobby->client->Pid(), m_lobby->window);
            QVERIFY(menu.isValid());
        }
        QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_REFRESH)));
        (void)QTest::qWaitFor([&] { return m_lobby->demo.CountRequests(game) > before; }, 3000);
    }
    QCOMPARE(m_lobby->demo.CountRequests(game), before + 1);
}

QTEST_GUILESS_MAIN(tst_E2eTray)
#include "tst_e2e_tray.moc"
