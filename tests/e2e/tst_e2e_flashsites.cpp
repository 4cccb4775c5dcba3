// Flash as game sites embedded it plays in the client: pages that detect the plug-in with
// SWFObject or by hand, in the page and in a frame of another origin, an ActionScript 3
// movie, pages with a strict Content-Security-Policy; and a page keeps running at full rate
// while the window is hidden or minimised.
#include "demoplatform.h"
#include "e2eharness.h"
#include "gamestage.h"

#include <QDir>
#include <QTest>
#include <QUrlQuery>

namespace {

using namespace e2e;

// Pages report by requesting this address, so a check is a search through the platform's recorded
// requests. It ends at the question mark because `KeepsFullRate` cuts it off by length and parses
// the rest as the query.
const QString kReport = QStringLiteral("GET /flash/report?");

// What a throttled page cannot reach in a second: its animation frames stop and its 100 ms
// timer runs once.
constexpr int kMinimumFrames = 30;
// A 100 ms timer fires about ten times in a second, which leaves room for two late ticks.
constexpr int kMinimumTicks = 8;
// Counted in reports, not measured by a clock: this many full ones must follow each other.
constexpr int kFullRateSeconds = 3;

} // namespace

class tst_E2eFlashSites : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this and `cleanup` around each data row, so no two rows share a client or a
    // platform.
    void init();
    void cleanup();
    void swfObjectPagesPlay_data();
    void swfObjectPagesPlay();
    void handWrittenCheckSeesFlash();
    void strictPolicyPagesPlay_data();
    void strictPolicyPagesPlay();
    void policyWithoutWebAssemblyIsNamedInTheLog();
    void pageKeepsItsRateWhileHidden_data();
    void pageKeepsItsRateWhileHidden();

private:
    void StartClient(const QString& pathAndQuery);
    bool Reported(const QString& query, int timeoutMs = 60000) const;
    QRect LobbyArea() const;
    // Whether the rate page reported full rate for some seconds in a row after the report
    // at index since.
    bool KeepsFullRate(qsizetype since) const;

    // Declared before the client, so destruction in reverse order also ends the client first, as
    // `cleanup` does.
    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<Client> m_client;
    // Valid only once `StartClient` has run; 0 stands for no window.
    WindowId m_window = 0;
};

void tst_E2eFlashSites::init()
{
    // Must come before the client starts, so that nothing an earlier row stored is used. A folder
    // that does not exist counts as removed.
    QVERIFY(QDir(ProfileFolder()).removeRecursively());
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
}

void tst_E2eFlashSites::cleanup()
{
    // The client goes first, as its page may still be sending requests to the platform.
    m_client.reset();
    m_demo.reset();
}

void tst_E2eFlashSites::StartClient(const QString& pathAndQuery)
{
    QStringList environment = m_demo->ClientEnvironment();
    environment << QStringLiteral("VESK_LANDING_PAGE_URL=") + m_demo->Url(pathAndQuery);
    m_client = std::make_unique<Client>(environment);
    m_window = m_client->MainWindow();
    QVERIFY2(m_window != 0, qPrintable(m_client->Log().right(3000)));
}

bool tst_E2eFlashSites::Reported(const QString& query, int timeoutMs) const
{
    // Counts the whole record each time, so a report that came in before the call is found too.
    return QTest::qWaitFor([&] { return m_demo->CountRequests(kReport + query) > 0; }, timeoutMs);
}

QRect tst_E2eFlashSites::LobbyArea() const
{
    return kLobbyBrowserArea.translated(WindowGeometry(m_window).topLeft());
}

bool tst_E2eFlashSites::KeepsFullRate(qsizetype since) const
{
    return QTest::qWaitFor(
        [&] {
            // Each poll recounts from `since`, and a slow report sets the run back to 0, so only
            // the run ending at the newest report counts. Full, full, slow, full gives 1, 2, 0, 1
            // and waits on; two more full reports make it 3.
            int inARow = 0;
            const QStringList requests = m_demo->Requests().mid(since);
            for (const QString& request : requests) {
                // Other requests in between neither lengthen nor break the run.
                if (!request.startsWith(kReport + QStringLiteral("page=rate&")))
                    continue;
                const QUrlQuery report(request.mid(kReport.size()));
                // A missing value reads as 0 or as empty text, so an incomplete report is not
                // full. The page must also see itself as visible while its window is hidden:
                // raf=60&timer=10 with any other visibility ends the run.
                const bool full =
                    report.queryItemValue(QStringLiteral("raf")).toInt() >= kMinimumFrames &&
                    report.queryItemValue(QStringLiteral("timer")).toInt() >= kMinimumTicks &&
                    report.queryItemValue(QStringLiteral("visible")) == QLatin1String("visible");
                inARow = full ? inARow + 1 : 0;
            }
            return inARow >= kFullRateSeconds;
        },
        20000);
}

void tst_E2eFlashSites::swfObjectPagesPlay_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("demoGame"); // the demo game's stage shows in the lobby

    const QString detected =
        QStringLiteral("page=swfobject&hasFlash=true&version=32.0.0&embedded=true");
    QTest::newRow("in the page") << "/flash/swfobject" << detected << true;
    QTest::newRow("in a frame of another origin") << "/flash/swfobject-framed" << detected << true;
    // These rows pass on the movie's own ready report; there is no demo game stage to look for.
    QTest::newRow("ActionScript 3 movie") << "/flash/swfobject?movie=as3"
                                          << "page=swfobject&as3=ready" << false;
    QTest::newRow("ActionScript 3 movie in a frame of another origin")
        << "/flash/swfobject-framed?movie=as3"
        << "page=swfobject&as3=ready" << false;
}

void tst_E2eFlashSites::swfObjectPagesPlay()
{
    QFETCH(QString, page);
    QFETCH(QString, report);
    QFETCH(bool, demoGame);

    StartClient(page);
    QVERIFY2(Reported(report), qPrintable(m_demo->Requests().join(u'\n')));
    if (!demoGame)
        return;
    const QRect stage = WaitForStage(LobbyArea(), 300);
    QVERIFY2(stage.width() >= 300, "the game is not on screen");
    // A stage that is drawn but frozen would pass the width check, so movement is checked as well.
    QVERIFY(Animates(stage));
}

void tst_E2eFlashSites::handWrittenCheckSeesFlash()
{
    StartClient(QStringLiteral("/flash/plugincheck"));
    // The query stays percent-encoded, since it is compared with request lines as recorded.
    QVERIFY2(Reported(QStringLiteral(
                 "page=plugincheck&plugin=Shockwave%20Flash%2032.0%20r0&mime=enabled")),
             qPrintable(m_demo->Requests().join(u'\n')));
}

void tst_E2eFlashSites::strictPolicyPagesPlay_data()
{
    QTest::addColumn<QString>("page");

    QTest::newRow("policy in the header, with a nonce") << "/flash/csp";
    QTest::newRow("policy in a meta element") << "/flash/csp?policy=meta";
}

void tst_E2eFlashSites::strictPolicyPagesPlay()
{
    QFETCH(QString, page);

    StartClient(page);
    QVERIFY(Reported(QStringLiteral("page=csp&loaded=1")));
    const QRect stage = WaitForStage(LobbyArea(), 300);
    QVERIFY2(stage.width() >= 300, "the game is not on screen");
    QVERIFY(Animates(stage));
}

// A policy that forbids WebAssembly cannot be served: the log names the page and why.
void tst_E2eFlashSites::policyWithoutWebAssemblyIsNamedInTheLog()
{
    StartClient(QStringLiteral("/flash/csp?policy=strict"));
    const QString warning = QStringLiteral("Flash content cannot play on %1: its "
                                           "Content-Security-Policy directive script-src")
                                .arg(m_demo->Url(QStringLiteral("/flash/csp?policy=strict")));
    QTRY_VERIFY_WITH_TIMEOUT(m_client->Log().contains(warning), 60000);
    QCOMPARE(m_client->Log().count(warning), 1);
}

void tst_E2eFlashSites::pageKeepsItsRateWhileHidden_data()
{
    // The `xdotool` arguments that hide the window. Minimising also needs the window's number,
    // which the test appends once the client runs.
    QTest::addColumn<QStringList>("hide");

    QTest::newRow("F9") << QStringList{QStringLiteral("key"), QStringLiteral("F9")};
    QTest::newRow("minimised") << QStringList{QStringLiteral("windowminimize")};
}

void tst_E2eFlashSites::pageKeepsItsRateWhileHidden()
{
    QFETCH(QStringList, hide);

    StartClient(QStringLiteral("/flash/rate"));
    // Full rate is shown first with the window visible, so a later failure points to the hiding.
    QVERIFY2(KeepsFullRate(0), "the page does not run at full rate while shown");
    if (hide.first() != QLatin1String("key"))
        hide << QString::number(m_window);
    QVERIFY(Xdotool(hide));
    QTRY_VERIFY(VisibleWindows(m_client->Pid()).isEmpty());
    // Taken only after the window is gone: with 12 requests recorded by then, the count starts at
    // index 12 and the reports made while visible are left out.
    const qsizetype hidden = m_demo->Requests().size();
    QVERIFY2(KeepsFullRate(hidden), qPrintable(m_demo->Requests().mid(hidden).join(u'\n')));
    if (hide.first() != QLatin1String("key"))
        return;

    // Shown again, the page is back in its place.
    QVERIFY(Xdotool(hide));
    // The same F9 arguments serve again, because the key toggles.
    QTRY_COMPARE(VisibleWindows(m_client->Pid()).size(), 1);
    // A visible window may still be unpainted, so the lobby's pixels are checked too.
    QTRY_VERIFY(ChangedLobbyPixels(Screenshot(), WindowGeometry(m_window).topLeft()) > 1000);
}

// The test itself needs no GUI application object, as the windows belong to the client's process.
QTEST_GUILESS_MAIN(tst_E2eFlashSites)
#include "tst_e2e_flashsites.moc"
