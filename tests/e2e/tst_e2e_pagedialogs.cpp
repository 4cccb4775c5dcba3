// What a page puts in front of the player: its dialogs come in the client's own window, titled
// with the game, and a page that keeps opening them can be blocked; the windows a click asks
// for open in the client or in the desktop's browser, and none opens without a click.
#include "demoplatform.h"
#include "desktopbrowser.h"
#include "e2eharness.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Pixels of the area in the reds of the client's dialogs.
int ClientReds(const QImage& screen, const QRect& area)
{
    int reds = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = screen.pixelColor(x, y);
            reds += colour.red() >= 0x20 && colour.red() <= 0x70 &&
                    colour.red() > 2 * colour.green() && colour.red() > 2 * colour.blue();
        }
    }
    return reds;
}

} // namespace

class tst_E2ePageDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alertInTheLobbyIsTheClientsOwn();
    void alertLoopInAGameIsBlockedByThePlayer();
    void windowsFromAClickFollowTheLinkRule();

private:
    // A client whose lobby shows the demo platform's page at pathAndQuery.
    void StartClient(const QString& pathAndQuery);
    // A window of the client's besides the main window and those already seen, once it is
    // on screen and active; 0 when none comes.
    e2e::WindowId WaitForDialog(const QList<e2e::WindowId>& seen = {});
    // Clicks the page at the point of the lobby's browser area until done holds.
    bool ClickPageUntil(const QPoint& point, const std::function<bool()>& done);
    int Reports(const QString& query) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<e2e::RecordingBrowser> m_browser;
    std::unique_ptr<e2e::Client> m_client;
    e2e::WindowId m_window = 0;
    QPoint m_origin;
};

void tst_E2ePageDialogs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    m_browser = std::make_unique<e2e::RecordingBrowser>(m_dir->path());
    QVERIFY(m_browser->IsInstalled());
}

void tst_E2ePageDialogs::cleanup()
{
    m_client.reset();
    m_demo.reset();
}

void tst_E2ePageDialogs::StartClient(const QString& pathAndQuery)
{
    m_client = std::make_unique<e2e::Client>(
        m_demo->ClientEnvironment() +
        QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") + m_demo->Url(pathAndQuery),
                    m_browser->ClientEnvironment()});
    m_window = m_client->MainWindow();
    QVERIFY(m_window != 0);
    m_origin = e2e::WindowGeometry(m_window).topLeft();
}

e2e::WindowId tst_E2ePageDialogs::WaitForDialog(const QList<e2e::WindowId>& seen)
{
    e2e::WindowId dialog = 0;
    (void)QTest::qWaitFor(
        [&] {
            // A tooltip may be up as well; a dialog has a caption of its own.
            for (const e2e::WindowId window : e2e::VisibleWindows(m_client->Pid())) {
                if (window != m_window && !seen.contains(window) &&
                    !e2e::WindowTitle(window).isEmpty())
                    dialog = window;
            }
            return dialog != 0;
        },
        30000);
    if (dialog == 0)
        return 0;
    // Active means the window manager has placed it and it has the keys.
    (void)QTest::qWaitFor(
        [&] {
            return e2e::Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
                       .value_or(QString())
                       .trimmed() == QString::number(dialog);
        },
        10000);
    return dialog;
}

bool tst_E2ePageDialogs::ClickPageUntil(const QPoint& point, const std::function<bool()>& done)
{
    // A page that is still settling after its load may let the first clicks pass.
    const QPoint onScreen = m_origin + e2e::kLobbyBrowserArea.topLeft() + point;
    const QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired() || !e2e::ClickAt(onScreen))
            return false;
        (void)QTest::qWaitFor(done, 3000);
    }
    return true;
}

int tst_E2ePageDialogs::Reports(const QString& query) const
{
    return m_demo->CountRequests(QStringLiteral("GET /flash/report?") + query);
}

void tst_E2ePageDialogs::alertInTheLobbyIsTheClientsOwn()
{
    StartClient(QStringLiteral("/dialogs?do=alert"));
    const e2e::WindowId dialog = WaitForDialog();
    QVERIFY2(dialog != 0, "the page's alert did not show");

    // The game's title, not the page's address; over the lobby, in the client's reds.
    QCOMPARE(e2e::WindowTitle(dialog), QStringLiteral("KivoOrvane"));
    const QRect area = e2e::WindowGeometry(dialog);
    QVERIFY(e2e::WindowGeometry(m_window).contains(area.center()));
    const QRect inside = area.adjusted(area.width() / 4, area.height() / 2, -area.width() / 4, -4);
    QTRY_VERIFY(ClientReds(e2e::Screenshot(), inside) > inside.width() * inside.height() / 2);

    QVERIFY(e2e::PressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(Reports(QStringLiteral("alert=answered&page=dialogs")), 1, 20000);
    QTRY_COMPARE(e2e::VisibleWindows(m_client->Pid()), QList<e2e::WindowId>{m_window});
}

void tst_E2ePageDialogs::alertLoopInAGameIsBlockedByThePlayer()
{
    StartClient(QStringLiteral("/dialogs/game.php?serverid=S12&do=loop&count=30"));
    QTRY_COMPARE_WITH_TIMEOUT(e2e::WindowGeometry(m_window).size(), e2e::ScreenSize(), 30000);

    const e2e::WindowId first = WaitForDialog();
    QVERIFY2(first != 0, "the page's first alert did not show");
    QCOMPARE(e2e::WindowTitle(first), QStringLiteral("KivoOrvane【12】区"));
    const int plainHeight = e2e::WindowGeometry(first).height();
    QVERIFY(e2e::PressKeys({QStringLiteral("Return")}));

    // The next one at once: it offers to block the page's dialogs, in a row of its own.
    const e2e::WindowId second = WaitForDialog({first});
    QVERIFY2(second != 0, "the page's second alert did not show");
    QVERIFY(e2e::WindowGeometry(second).height() > plainHeight + 10);
    // From OK back to the box, tick it, and OK.
    QVERIFY(e2e::PressKeys(
        {QStringLiteral("shift+Tab"), QStringLiteral("space"), QStringLiteral("Return")}));

    QTRY_COMPARE_WITH_TIMEOUT(Reports(QStringLiteral("loop=done&count=30&page=dialogs")), 1, 20000);
    QCOMPARE(e2e::VisibleWindows(m_client->Pid()), QList<e2e::WindowId>{m_window});
}

void tst_E2ePageDialogs::windowsFromAClickFollowTheLinkRule()
{
    StartClient(QStringLiteral("/newwindows"));
    // Without a click, the page's popup is refused and its window.open answers null.
    QTRY_COMPARE_WITH_TIMEOUT(Reports(QStringLiteral("popup=null&page=newwindows")), 1, 30000);

    const QString news = QStringLiteral("http://outside.test/news?id=7");
    QVERIFY(ClickPageUntil({100, 65}, [&] { return m_browser->OpenedAddresses().contains(news); }));

    const QString event = QStringLiteral("http://outside.test/event");
    QVERIFY(ClickPageUntil(
        {480, 65}, [&] { return Reports(QStringLiteral("open=null&page=newwindows")) > 0; }));
    QTRY_VERIFY(m_browser->OpenedAddresses().contains(event));

    // Naming the game page does not make another site the platform's: it goes to the desktop
    // and the lobby stays as it is.
    const QString lobbyTitle = e2e::WindowTitle(m_window);
    const QRect lobby = e2e::WindowGeometry(m_window);
    const QString phish = QStringLiteral("http://another-host.test/phish?x=game.php");
    QVERIFY(
        ClickPageUntil({100, 175}, [&] { return m_browser->OpenedAddresses().contains(phish); }));
    QCOMPARE(e2e::WindowTitle(m_window), lobbyTitle);
    QCOMPARE(e2e::WindowGeometry(m_window), lobby);

    // The platform's own page comes into the client's lobby.
    QVERIFY(ClickPageUntil({290, 65}, [&] {
        return m_demo->CountRequests(
                   QStringLiteral("GET /forum.php?mod=forumdisplay&fid=358&from=blank")) > 0;
    }));
    QCOMPARE(e2e::VisibleWindows(m_client->Pid()), QList<e2e::WindowId>{m_window});

    // A click the page let pass may have been repeated; nothing else reached the desktop.
    QStringList opened = m_browser->OpenedAddresses();
    opened.removeDuplicates();
    QCOMPARE(opened, (QStringList{news, event, phish}));
}

QTEST_GUILESS_MAIN(tst_E2ePageDialogs)
#include "tst_e2e_pagedialogs.moc"
