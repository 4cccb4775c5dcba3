/*
 * Tests the widget that hosts the game's web page, partly by calling its navigation handlers
 * directly and partly by loading pages from a local demo platform. RecordingOwner takes the main
 * window's place and lists the host's reports in order, while LoadedHost brings a host past its
 * first document and on to a given address. Scripts are answered asynchronously, so the tests wait
 * in the event loop until a callback has run. The hook tests check that right presses are kept
 * from the widget currently drawing the page, and that the hook moves along when that widget
 * changes.
 */
#include "base/addresssettings.h"
#include "base/texttable.h"
#include "clienttestmain.h"
#include "demoplatform.h"
#include "e2eharness.h"
#include "recordingshell.h"
#include "webhost/dialogweb.h"
#include "webhost/plugininputhook.h"
#include "webhost/webbrowser2.h"
#include "platform/account.h"
#include "webhost/webprofile.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Marks written into the report list by the tests themselves; they are not addresses.
const QString kLanding = QStringLiteral("landing");
const QString kGame = QStringLiteral("game");

// Stands in for the main window: what the host reports to it, in order.
class RecordingOwner : public QWidget {
public:
    void Follow(CDialogWeb& host)
    {
        // The owner is the connection's context, so the link ends with whichever of the two goes
        // first.
        QObject::connect(&host, &CDialogWeb::landingPageWanted, this,
                         [this] { reports << kLanding; });
        QObject::connect(&host, &CDialogWeb::gamePageEntered, this, [this] { reports << kGame; });
    }
    int count(const QString& report) const { return static_cast<int>(reports.count(report)); }

    QStringList reports;
};

class PressCounter : public QWidget {
public:
    int rightPresses = 0;
    int leftPresses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The conditional picks one of the two counters to raise; a button other than the right
        // one counts as left.
        ++(event->button() == Qt::RightButton ? rightPresses : leftPresses);
    }
};

// Turns the asynchronous script call into a plain one by running the event loop until the answer
// arrives. After 5 seconds without one it gives an invalid QVariant, which reads as an empty
// string or 0.
QVariant Evaluate(CWebBrowser2* browser, const QString& script)
{
    QVariant result;
    bool done = false;
    browser->View()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return {};
    return result;
}

// A host whose browser has loaded the address, its first (blank) document already past.
struct LoadedHost {
    // Members are destroyed in reverse, so the host goes before the shell and the owner it was
    // given. Declared after the host, the owner would be gone while the host still used it.
    RecordingOwner owner;
    RecordingShell shell;
    CDialogWeb host;
    bool loaded = false;
    // What the host reported last for the main window's title.
    QString title;

    LoadedHost(QWebEngineProfile* profile, const QString& address) : host(profile, shell, QUrl())
    {
        // Connected before Create(), which starts the first document, so that its landing report
        // can't be missed.
        owner.Follow(host);
        QObject::connect(&host, &CDialogWeb::serverTitleChanged,
                         [this](const QString& text) { title = text; });
        host.Create(&owner);
        host.setGeometry(0, 0, 593, 329);
        owner.resize(800, 600);
        owner.show();
        // The first document merely makes the host ask for the landing page and does not show it.
        // Navigating before that report would let the wanted address be taken for the first
        // document.
        if (!QTest::qWaitFor([&] { return owner.count(kLanding) == 1; }, 20000))
            return;
        host.NavigateTo(address);
        // Becoming visible is the sign that the second document is complete. On either timeout
        // loaded stays false, so a test has to check it before going on.
        loaded = QTest::qWaitFor([&] { return host.isVisibleTo(&owner); }, 20000);
    }
};

} // namespace

class tst_DialogWeb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstDocumentOnlyAsksForTheLanding();
    void navigationEventsReportToTheOwner();
    void realNavigationToTheGamePage();
    void callPageScript_data();
    void callPageScript();
    void rightButtonNeverReachesThePage();
    void hookFollowsTheReplacedWidget();
    void hookFollowsTheViewsNewWidget();
    // Last: the page's renderer stays busy for good afterwards.
    void pageThatNeverAnswersReportsFalse();

private:
    // Serves the pages the tests load; its Url() turns a path into a full address.
    std::unique_ptr<DemoPlatform> m_demo;
    QWebEngineProfile* m_profile = nullptr;
};

void tst_DialogWeb::initTestCase()
{
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    m_profile = webhost::MakeClientWebProfile(platform::Account(), this);
}

void tst_DialogWeb::init()
{
    FillTextTable();
    // The profile persists: a login from an earlier run would replace the login form.
    m_profile->cookieStore()->deleteAllCookies();
}

void tst_DialogWeb::firstDocumentOnlyAsksForTheLanding()
{
    RecordingOwner owner;
    RecordingShell shell;
    CDialogWeb host(m_profile, shell, QUrl());
    // Create() is not called, so no page loads and the handlers below are the sole source of
    // events.
    host.setParent(&owner);
    host.hide();
    owner.Follow(host);
    QSignalSpy titles(&host, &CDialogWeb::serverTitleChanged);

    // Even a game address with a server number counts for nothing as the first document: one
    // landing request, no title, and the host stays hidden. The next document shows the host and
    // asks for no second landing.
    host.OnDocumentComplete(QStringLiteral("http://h/game.php?serverid=S1"));
    QCOMPARE(owner.reports, QStringList{kLanding});
    QVERIFY(!host.isVisibleTo(&owner));
    QVERIFY(titles.isEmpty());

    host.OnDocumentComplete(QStringLiteral("http://h/lander/wex"));
    QVERIFY(host.isVisibleTo(&owner));
    QCOMPARE(owner.reports, QStringList{kLanding});
}

void tst_DialogWeb::navigationEventsReportToTheOwner()
{
    RecordingOwner owner;
    RecordingShell shell;
    CDialogWeb host(m_profile, shell, QUrl());
    owner.Follow(host);
    QSignalSpy titles(&host, &CDialogWeb::serverTitleChanged);
    QCOMPARE(host.RechargeAddress(), QString());

    // Both the start and the completion of a game page navigation are reported, which gives the
    // two entries checked at the end. The folder in front of game.php makes no difference.
    host.OnBeforeNavigate2(QStringLiteral("http://h/frame/game.php"));
    host.OnNavigateComplete2(QStringLiteral("http://h/game.php?serverid=S12&uid=5"));
    // The number comes from the serverid value: S12 gives 12 between the brackets.
    QCOMPARE(titles, (QList<QVariantList>{{QStringLiteral("KivoOrvane【12】区")}}));
    QCOMPARE(host.RechargeAddress(), base::RechargePageUrl());

    // A later address without a server leaves the title alone.
    host.OnNavigateComplete2(QStringLiteral("http://h/pay/?gid=83"));
    // Still the one title from before, and the payment address adds no game report either.
    QCOMPARE(titles.size(), 1);

    QCOMPARE(owner.reports, (QStringList{kGame, kGame}));
}

void tst_DialogWeb::realNavigationToTheGamePage()
{
    LoadedHost loaded(m_profile, m_demo->Url(QStringLiteral("/game.php?serverid=S12&uid=5")));
    QVERIFY(loaded.loaded);
    // One game page navigation: at least its request and its commit.
    QVERIFY(loaded.owner.count(kGame) >= 2);
    QCOMPARE(loaded.owner.reports.first(), kLanding);
    // The landing is asked for once, by the blank first document, however many pages follow.
    QCOMPARE(loaded.owner.count(kLanding), 1);
    QCOMPARE(loaded.title, QStringLiteral("KivoOrvane【12】区"));
    QCOMPARE(loaded.host.RechargeAddress(), base::RechargePageUrl());
}

void tst_DialogWeb::callPageScript_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QString>("prompt");

    // Stands for "no text came back", so that the table can tell this apart from an empty string.
    const QString unchanged = QStringLiteral("unchanged");
    QTest::newRow("string") << "/game.php?serverid=S12"
                            << "logout" << true << "您确定要离开游戏吗？角色将在30秒后下线。";
    // An empty answer is still an answer: the text must be present and empty, not missing.
    QTest::newRow("empty string") << "/game.php?serverid=S7"
                                  << "logout" << true << "";
    QTest::newRow("no such function") << "/game.php?serverid=S8"
                                      << "logout" << false << unchanged;
    // The function runs, so called is true, but a result that is not a string gives no text.
    QTest::newRow("number") << "/game.php?serverid=S12&logout=number"
                            << "logout" << true << unchanged;
    // The quote in this name would end a string literal if it were pasted into a script as it is.
    // It has to be looked up as a name, which no function has, so called is false.
    QTest::newRow("name is data, not script")
        << "/game.php?serverid=S12"
        << "logout'](); document.title = 'hacked'; //" << false << unchanged;
}

void tst_DialogWeb::callPageScript()
{
    QFETCH(QString, page);
    QFETCH(QString, function);
    QFETCH(bool, called);
    QFETCH(QString, prompt);

    LoadedHost loaded(m_profile, m_demo->Url(page));
    QVERIFY(loaded.loaded);
    // Empty until the callback runs, which may be long after CallPageScript() has returned.
    std::optional<webhost::PageScriptResult> result;
    loaded.host.CallPageScript(function,
                               [&](const webhost::PageScriptResult& answer) { result = answer; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
    QCOMPARE(result->called, called);
    // Maps a missing text to the table's mark: the number row has called true and no text, and so
    // compares as "unchanged".
    QCOMPARE(result->text.value_or(QStringLiteral("unchanged")), prompt);
    if (QTest::currentDataTag() == QLatin1String("name is data, not script"))
        QVERIFY(Evaluate(loaded.host.Browser(), QStringLiteral("document.title")) !=
                QStringLiteral("hacked"));
}

void tst_DialogWeb::rightButtonNeverReachesThePage()
{
    LoadedHost loaded(m_profile, m_demo->Url(QStringLiteral("/lander/wex")));
    QVERIFY(loaded.loaded);
    CWebBrowser2* browser = loaded.host.Browser();
    // The listeners run in the capture phase and note type and button together, so a left press
    // reads mousedown0 and a right one mousedown2. Waiting for the final true makes sure they are
    // in place before the first click.
    Evaluate(
        browser,
        QStringLiteral("window.seen = [];"
                       "for (const type of ['mousedown', 'mouseup', 'dblclick', 'contextmenu'])"
                       "  document.addEventListener(type, e => seen.push(type + e.button), true);"
                       "true"));
    // The view's focus proxy is the widget that draws the page and receives its input.
    QWidget* page = browser->View()->focusProxy();
    QVERIFY(page != nullptr);
    // The clicks go to whatever lies at a point on the screen, so the window must be on top and
    // active.
    loaded.owner.raise();
    loaded.owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&loaded.owner));
    loaded.host.setFocus();

    // Real input through the X server, as a player's mouse would send it.
    const QPoint point = e2e::WindowGeometry(loaded.owner.winId()).topLeft() +
                         page->mapTo(&loaded.owner, QPoint(300, 200));
    const QString x = QString::number(point.x());
    const QString y = QString::number(point.y());
    QCOMPARE(QProcess::execute(
                 QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("3")}),
             0);
    // Although the page never sees the right press, it must still bring the focus to the page.
    QTRY_COMPARE(loaded.owner.focusWidget(), page);
    // Two right clicks in a row cover the double click; the left click after them (button 1)
    // serves as the end mark.
    QCOMPARE(
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("click"), QStringLiteral("1")}),
        0);

    // The left click arrives after everything the right button could have sent.
    QTRY_VERIFY_WITH_TIMEOUT(Evaluate(browser, QStringLiteral("seen.join(' ')"))
                                 .toString()
                                 .contains(QStringLiteral("mouseup0")),
                             10000);
    const QString seen = Evaluate(browser, QStringLiteral("seen.join(' ')")).toString();
    QVERIFY2(!seen.contains(QStringLiteral("mousedown2")), qPrintable(seen));
    QVERIFY2(!seen.contains(QStringLiteral("contextmenu")), qPrintable(seen));
    QVERIFY2(seen.contains(QStringLiteral("mousedown0")), qPrintable(seen));
}

void tst_DialogWeb::hookFollowsTheReplacedWidget()
{
    PressCounter first;
    PressCounter second;
    PluginInputHook hook;

    hook.Hook(&first);
    // Hooking the same widget twice must act as one hook: the right press is swallowed and the
    // left one still arrives.
    hook.Hook(&first);
    QTest::mousePress(&first, Qt::RightButton);
    QTest::mousePress(&first, Qt::LeftButton);
    QCOMPARE(first.rightPresses, 0);
    QCOMPARE(first.leftPresses, 1);

    hook.Hook(&second);
    QTest::mousePress(&first, Qt::RightButton);
    QTest::mousePress(&second, Qt::RightButton);
    // The first widget is let go and receives its right press again, while the second one is now
    // guarded.
    QCOMPARE(first.rightPresses, 1);
    QCOMPARE(second.rightPresses, 0);

    // A replaced widget that is gone by then is simply forgotten.
    {
        PressCounter gone;
        hook.Hook(&gone);
    }
    QCOMPARE(hook.HookedWidget(), nullptr);
    hook.Hook(&first);
    QTest::mousePress(&first, Qt::RightButton);
    // Still 1 from before, as the first widget is hooked again and this press was swallowed.
    QCOMPARE(first.rightPresses, 1);
}

void tst_DialogWeb::hookFollowsTheViewsNewWidget()
{
    QWebEngineView view;
    view.resize(200, 100);
    view.show();
    PluginInputHook hook;
    hook.Follow(&view);
    // The page's widget may appear only after the view is shown, so the hook is given time to find
    // it.
    QTRY_VERIFY(hook.HookedWidget() != nullptr);

    // As the engine does across navigations: a new widget draws the page, laid out in the view.
    QVERIFY(view.layout());
    auto* replacement = new PressCounter;
    // The layout makes the replacement a child of the view, which deletes it; hence the plain
    // pointer.
    view.layout()->addWidget(replacement);
    view.setFocusProxy(replacement);
    replacement->show();
    // The hook has to notice the change by itself, as Hook() is not called for the new widget.
    QTRY_COMPARE(hook.HookedWidget(), replacement);
    QTest::mousePress(replacement, Qt::RightButton);
    QCOMPARE(replacement->rightPresses, 0);
}

void tst_DialogWeb::pageThatNeverAnswersReportsFalse()
{
    LoadedHost loaded(m_profile, m_demo->Url(QStringLiteral("/game.php?serverid=S12&logout=hang")));
    QVERIFY(loaded.loaded);
    std::optional<webhost::PageScriptResult> result;
    QElapsedTimer timer;
    timer.start();
    loaded.host.CallPageScript(QStringLiteral("logout"),
                               [&](const webhost::PageScriptResult& answer) { result = answer; });
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
    QVERIFY(!result->called);
    QVERIFY(!result->text);
    // The lower bound shows that the host gave up after its own time limit and not through some
    // earlier failure. The upper one keeps that wait short, well inside the 5 seconds allowed
    // above.
    QVERIFY(timer.elapsed() >= CWebBrowser2::kScriptAnswerBoundMs);
    QVERIFY(timer.elapsed() < 3000);
}

VESK_CLIENT_TEST_MAIN(tst_DialogWeb)
#include "tst_dialogweb.moc"
