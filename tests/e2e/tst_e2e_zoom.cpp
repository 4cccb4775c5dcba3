#include "lobbysession.h"
#include "skin/menuex.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kZoomReport = QStringLiteral("GET /zoom/report?");
const QString kGamePage = QStringLiteral("/game.php");
const QString kLandingPage = QStringLiteral("/lander/wex");

// The zooms the page at path has reported so far, oldest first.
QList<int> ReportedZooms(const DemoPlatform& demo, const QString& path)
{
    QList<int> zooms;
    for (const QString& request : demo.Requests()) {
        if (!request.startsWith(kZoomReport))
            continue;
        const QUrlQuery report(request.mid(kZoomReport.size()));
        if (report.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded) == path)
            zooms.append(report.queryItemValue(QStringLiteral("percent")).toInt());
    }
    return zooms;
}

int LastZoom(const DemoPlatform& demo, const QString& path)
{
    const QList<int> zooms = ReportedZooms(demo, path);
    return zooms.isEmpty() ? 0 : zooms.last();
}

// Turns the wheel one notch with Ctrl held, the pointer over point: away from the player
// (button 4) or towards them (button 5).
bool CtrlWheel(const QPoint& point, bool away)
{
    return e2e::Xdotool({QStringLiteral("mousemove"), QString::number(point.x()),
                         QString::number(point.y()), QStringLiteral("keydown"),
                         QStringLiteral("ctrl"), QStringLiteral("click"),
                         away ? QStringLiteral("4") : QStringLiteral("5"), QStringLiteral("keyup"),
                         QStringLiteral("ctrl")});
}

} // namespace

class tst_E2eZoom : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lobbyKeepsItsActualSize();
    void keysWheelAndMenuZoomTheGameAcrossARestart();

private:
    void StartClient();

    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eZoom::init()
{
    QFile::remove(e2e::PlayerSettingsFile());
    StartClient();
}

void tst_E2eZoom::cleanup()
{
    m_lobby.reset();
}

void tst_E2eZoom::StartClient()
{
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_E2eZoom::lobbyKeepsItsActualSize()
{
    QTRY_COMPARE_WITH_TIMEOUT(LastZoom(m_lobby->demo, kLandingPage), 100, 20000);
    // The landing page has the keyboard once clicked (on the greeting, away from every link).
    const QPoint page = m_lobby->origin + e2e::kLobbyBrowserArea.topLeft() + QPoint(20, 300);
    QVERIFY(e2e::ClickAt(page));
    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+equal")));
    QVERIFY(CtrlWheel(page, true));
    QVERIFY(CtrlWheel(page, true));
    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+minus")));
    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+minus")));

    // Entering a game takes longer than the page's next report would: by then the lobby
    // had shown any zoom (a zoomed landing page moves the server card from under the click),
    // and the game page starts from the untouched game zoom.
    QVERIFY2(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")),
        qPrintable(m_lobby->demo.Requests().filter(kZoomReport).join(u' ')));
    QTRY_COMPARE_WITH_TIMEOUT(LastZoom(m_lobby->demo, kGamePage), 100, 20000);
    QCOMPARE(ReportedZooms(m_lobby->demo, kLandingPage), QList<int>{100});
}

void tst_E2eZoom::keysWheelAndMenuZoomTheGameAcrossARestart()
{
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    QTRY_COMPARE_WITH_TIMEOUT(LastZoom(m_lobby->demo, kGamePage), 100, 20000);
    // Once the Flash movie plays it has the keyboard: the keys go to the page, not the frame.
    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->demo.CountRequests(m_lobby->demo.GameMovieRequest()) >= 1,
                             30000);
    const QSize screen = e2e::ScreenSize();
    const QPoint middle(screen.width() / 2, screen.height() / 2);

    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+equal")));
    QTRY_COMPARE(LastZoom(m_lobby->demo, kGamePage), 110);
    QVERIFY(CtrlWheel(middle, true));
    QTRY_COMPARE(LastZoom(m_lobby->demo, kGamePage), 125);
    QVERIFY(CtrlWheel(middle, true));
    QTRY_COMPARE(LastZoom(m_lobby->demo, kGamePage), 150);
    QVERIFY(CtrlWheel(middle, false));
    QTRY_COMPARE(LastZoom(m_lobby->demo, kGamePage), 125);
    QVERIFY(e2e::PressKey(QStringLiteral("ctrl+minus")));
    QTRY_COMPARE(LastZoom(m_lobby->demo, kGamePage), 110);
    // Every step was the client's own: the engine zoomed on none of the wheel's notches.
    QCOMPARE(ReportedZooms(m_lobby->demo, kGamePage), (QList<int>{100, 110, 125, 150, 125, 110}));

    // The next start comes into the game at the zoom it had, and the lobby stays as it was.
    m_lobby.reset();
    StartClient();
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    QTRY_COMPARE_WITH_TIMEOUT(LastZoom(m_lobby->demo, kGamePage), 110, 20000);
    QCOMPARE(ReportedZooms(m_lobby->demo, kLandingPage), QList<int>{100});

    // The settings menu's "actual size" takes it back to 100 %.
    const QPoint settingsButton(screen.width() - 138 + 22, 5 + 9);
    QVERIFY(e2e::ClickAt(settingsButton));
    const QRect menu = e2e::WaitForMenu(m_lobby->client->Pid(), m_lobby->window);
    QVERIFY(menu.isValid());
    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_ZOOM_RESET)));
    QTRY_COMPARE(LastZoom(m_lobby->demo, kGamePage), 100);
}

QTEST_GUILESS_MAIN(tst_E2eZoom)
#include "tst_e2e_zoom.moc"
