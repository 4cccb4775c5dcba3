/*
 * Checks the web page embedded in the lobby from outside the client, by screenshots, synthetic
 * mouse clicks, the demo server's request log and the client's visible windows. Each test gets a
 * freshly started lobby session from init, and cleanup destroys it.
 */
#include "lobbysession.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

namespace {

// The first server card of the demo landing page, inside the browser area.
const QPoint kFirstServerCard(279, 105);

} // namespace

class tst_E2eBrowser : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void landingPageShowsOnceInsideTheFrame();
    void serverLinkOpensTheGamePage();
    void rightClickOpensNoMenu();

private:
    std::unique_ptr<e2e::LobbySession> m_lobby;
};

void tst_E2eBrowser::init()
{
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    // When this fails, Qt Test skips the test function but still runs cleanup.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_E2eBrowser::cleanup()
{
    m_lobby.reset();
}

void tst_E2eBrowser::landingPageShowsOnceInsideTheFrame()
{
    const QImage screen = e2e::Screenshot();
    // Around the browser area the lobby picture is untouched.
    QCOMPARE(e2e::ChangedLobbyPixels(screen, m_lobby->origin, QRect(0, 100, 290, 500)), 0);
    // Covers x 295 to 887 and y 560 to 619; the check before it covers x 0 to 289 and y 100 to
    // 599.
    QCOMPARE(e2e::ChangedLobbyPixels(screen, m_lobby->origin, QRect(295, 560, 593, 60)), 0);
    QCOMPARE(m_lobby->demo.CountRequests(QStringLiteral("GET /lander/wex")), 1);
}

void tst_E2eBrowser::serverLinkOpensTheGamePage()
{
    // Adds up three offsets: the window on the screen, the browser area in the window and the card
    // in the page.
    const QPoint card = m_lobby->origin + e2e::kLobbyBrowserArea.topLeft() + kFirstServerCard;
    QVERIFY(e2e::Run(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(card.x()),
                      QString::number(card.y()), QStringLiteral("click"), QStringLiteral("1")}));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_lobby->demo.CountRequests(QStringLiteral("GET /game.php?serverid=S12&uid=5")) == 1,
        20000);
}

void tst_E2eBrowser::rightClickOpensNoMenu()
{
    const QPoint inPage = m_lobby->origin + e2e::kLobbyBrowserArea.topLeft() + QPoint(150, 250);
    QVERIFY(e2e::Run(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QString::number(inPage.x()),
                      QString::number(inPage.y()), QStringLiteral("click"), QStringLiteral("3")}));
    // A menu would be a second window of the client; give it a fair moment to appear.
    const QDeadlineTimer deadline(2000);
    // Absence cannot be waited for, so the window count is sampled about every 50 ms for the full
    // two seconds, and the first sample that differs from 1 ends the test as failed.
    while (!deadline.hasExpired()) {
        QCOMPARE(e2e::VisibleWindows(m_lobby->client->Pid()).size(), 1);
        QThread::msleep(50);
    }
}

QTEST_GUILESS_MAIN(tst_E2eBrowser)
#include "tst_e2e_browser.moc"
