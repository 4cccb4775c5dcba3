// A hosted page's dialogs come in the client's own windows, a page that keeps opening them can
// be blocked until another document comes, and the client can silence them all at once.
#include "base/texttable.h"
#include "clienttestmain.h"
#include "demoplatform.h"
#include "recordingshell.h"
#include "flash/backgroundplay.h"
#include "webhost/hostpage.h"
#include "webhost/pagedialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace {

// What a dialog showed the player.
struct Seen {
    // Describe fills this struct by position, and several neighbours share a type, so a field that
    // is added or moved here has to move in Describe too, or one value lands silently in another's
    // place.
    QString title;
    QString message;
    QString okText;
    bool cancellable = false;
    bool blockOffered = false;
    bool asksForText = false;
    // A window-modal dialog of the view's window.
    bool overTheWindow = false;
    QSize size;
};

// Gives the first page dialog that is on screen, or null when there is none or when the existing
// one is hidden.
PageDialog* ShownDialog()
{
    // A dialog with a parent is still a window of its own, so it is found in this list and not
    // only among the children of the test's window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<PageDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Counts hidden dialogs too. True here while ShownDialog gives null means that a dialog was made
// but is being held off the screen.
bool AnyDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<PageDialog*>(window))
            return true;
    }
    return false;
}

// Finds a part by its type and object name. findChild gives null when nothing matches and the
// callers use the result directly, so the names have to be the ones PageDialog sets.
template <typename T> T* Part(PageDialog& dialog, const char* name)
{
    return dialog.findChild<T*>(QLatin1String(name));
}

// Plays the player: answers the client's page dialogs from inside the event loop that waits
// for them, one action per dialog in order, and notes what each showed. A dialog with no
// action left stays open for a while, then is cancelled, so that a test fails rather than
// waits for good.
class Player : public QObject {
public:
    using Action = std::function<void(PageDialog&)>;

    explicit Player(QWidget* window) : m_window(window)
    {
        // The timer also fires inside the event loops that QTest's waits run, which is how a
        // dialog gets answered while the test function itself stands in Reported or Evaluate.
        connect(&m_poll, &QTimer::timeout, this, &Player::Look);
        m_poll.start(10);
    }

    // Queues the answer for the next dialog not yet answered. Call it before whatever opens the
    // dialog, as the dialog comes up inside the wait that follows.
    void Then(Action action) { m_actions.push_back(std::move(action)); }
    const QList<Seen>& SeenDialogs() const { return m_seen; }

    static void Ok(PageDialog& dialog) { Part<QPushButton>(dialog, "okButton")->click(); }
    static void Cancel(PageDialog& dialog) { Part<QPushButton>(dialog, "cancelButton")->click(); }
    static void BlockAndOk(PageDialog& dialog)
    {
        // The box is ticked first, because OK ends the dialog and takes the box's state with it.
        Part<QCheckBox>(dialog, "blockFurther")->click();
        Ok(dialog);
    }

private:
    // One tick of the poll. A new dialog is noted and given the next action; one already noted is
    // left alone until its patience runs out.
    void Look()
    {
        PageDialog* dialog = ShownDialog();
        // After the cancel the dialog may still count as the current one, and the next check then
        // returns without noting it again.
        if (dialog && dialog == m_current && m_shownFor.hasExpired(kPatienceMs))
            dialog->reject();
        // The poll comes every 10 ms, so without this check one dialog would be noted many times
        // and use up the actions meant for later ones.
        if (!dialog || dialog == m_current)
            return;
        // Set before the action runs, so that a tick arriving during the action finds the dialog
        // already taken.
        m_current = dialog;
        m_shownFor.start();
        // Noted before the action, which may close the dialog or change its parts.
        m_seen << Describe(*dialog);
        if (m_actions.empty())
            return;
        // The action leaves the queue before it is called, so the queue is already in order if the
        // action spins the event loop or another one is added.
        const Action action = std::move(m_actions.front());
        m_actions.pop_front();
        action(*dialog);
    }

    // isVisibleTo asks whether a part would show when the dialog does, so the result depends on
    // what the dialog hid and not on the state of the windows above it.
    Seen Describe(PageDialog& dialog) const
    {
        return {dialog.windowTitle(),
                Part<QTextEdit>(dialog, "message")->toPlainText(),
                Part<QPushButton>(dialog, "okButton")->text(),
                Part<QPushButton>(dialog, "cancelButton")->isVisibleTo(&dialog),
                Part<QCheckBox>(dialog, "blockFurther")->isVisibleTo(&dialog),
                Part<QLineEdit>(dialog, "answer")->isVisibleTo(&dialog),
                dialog.parentWidget() == m_window && dialog.windowModality() == Qt::WindowModal,
                dialog.size()};
    }

    // Shorter than the 20 seconds Reported waits, so a dialog nobody expected is cancelled in time
    // for the page to go on and for the test to fail on a comparison.
    static constexpr int kPatienceMs = 5000;

    // Compared with a dialog's parent and never dereferenced.
    QWidget* m_window;
    QTimer m_poll;
    // Restarted for each new dialog, so it measures the current one alone.
    QElapsedTimer m_shownFor;
    // Becomes null when the dialog is deleted, so a later dialog placed at the same address is
    // still taken for a new one.
    QPointer<PageDialog> m_current;
    std::deque<Action> m_actions;
    QList<Seen> m_seen;
};

} // namespace

class tst_PageDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void alertInTheClientsOwnWindow();
    void answersReachThePage_data();
    void answersReachThePage();
    void loopIsBlockedUntilAnotherDocument();
    void silencedPageIsAnsweredAtOnce();
    void leavePageQuestion();
    void hugeMessageIsCut();
    void hiddenWindowHoldsTheDialog();

private:
    // Starts the load and returns; the tests wait for a report or a request afterwards.
    void Open(const QString& pathAndQuery);
    // The value the dialogs page reported for key, once it has; empty when it never did.
    QString Reported(const QString& key) const;
    QVariant Evaluate(const QString& script);
    // A click into the page, which gives it the user activation some dialogs need.
    void ClickPage();

    // One profile serves the pages of all tests and belongs to the test object, so it outlives
    // them, as Qt WebEngine requires.
    QWebEngineProfile* m_profile = nullptr;
    RecordingShell m_shell;
    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, as m_page is owned by this view; both pointers are stale once cleanup has
    // run.
    QWebEngineView* m_view = nullptr;
    HostPage* m_page = nullptr;
    std::unique_ptr<Player> m_player;
};

void tst_PageDialogs::initTestCase()
{
    m_profile = new QWebEngineProfile(this);
}

// Builds a fresh server, window, view and page for each test, so no blocked or silenced state is
// carried from one to the next.
void tst_PageDialogs::init()
{
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    m_window = std::make_unique<QWidget>();
    m_window->resize(640, 480);
    m_view = new QWebEngineView(m_window.get());
    // The view is the page's parent, so resetting the window deletes view and page together.
    m_page = new HostPage(m_profile, m_shell, QUrl(), m_view);
    m_page->SetDialogCaption(QStringLiteral("KivoOrvane【12】区"));
    m_view->setPage(m_page);
    m_view->setGeometry(0, 0, 640, 480);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Made last, because it needs the window that the dialogs are expected to belong to.
    m_player = std::make_unique<Player>(m_window.get());
}

// The player stops polling before the windows go, and the page is gone before the server it loads
// from.
void tst_PageDialogs::cleanup()
{
    m_player.reset();
    m_window.reset();
    m_demo.reset();
}

void tst_PageDialogs::Open(const QString& pathAndQuery)
{
    m_page->load(QUrl(m_demo->Url(pathAndQuery)));
}

// Watches the demo server's request list, as the page reports by asking for an address. With the
// key confirm, a request for /flash/report?confirm=true gives "true"; if several requests carry
// the key, the last one counts.
QString tst_PageDialogs::Reported(const QString& key) const
{
    const QString prefix = QStringLiteral("GET /flash/report?");
    QString value;
    const bool reported = QTest::qWaitFor(
        [&] {
            for (const QString& request : m_demo->Requests()) {
                // For a request shorter than the prefix mid gives an empty string, so the query
                // has no items and the line is passed over.
                const QUrlQuery report(request.mid(prefix.size()));
                if (request.startsWith(prefix) && report.hasQueryItem(key))
                    value = report.queryItemValue(key, QUrl::FullyDecoded);
            }
            return !value.isNull();
        },
        20000);
    return reported ? value : QString();
}

// Runs the script and waits up to 10 seconds for its value; an invalid QVariant comes back when
// none arrives. The player can answer a dialog that the script opens during this wait.
QVariant tst_PageDialogs::Evaluate(const QString& script)
{
    // The answer may come after the wait has given up.
    auto result = std::make_shared<std::optional<QVariant>>();
    // The callback shares ownership of the result, so a late answer still has somewhere to go. The
    // optional tells "no answer yet" from a script whose answer is undefined.
    m_page->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    return QTest::qWaitFor([&] { return result->has_value(); }, 10000) ? **result : QVariant();
}

void tst_PageDialogs::ClickPage()
{
    // A page still settling after its load may let a click pass.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // The view's focus proxy is the widget that takes the page's input, so a click sent to
            // the view itself would not reach the page.
            QTest::mouseClick(m_view->focusProxy(), Qt::LeftButton, {}, QPoint(300, 300));
            // The flag stays set for the life of the document, and a reloaded document starts
            // without it.
            return Evaluate(QStringLiteral("navigator.userActivation.hasBeenActive")).toBool();
        },
        10000));
}

void tst_PageDialogs::alertInTheClientsOwnWindow()
{
    m_player->Then(Player::Ok);
    Open(QStringLiteral("/dialogs?do=alert"));
    QCOMPARE(Reported(QStringLiteral("alert")), QStringLiteral("answered"));

    QCOMPARE(m_player->SeenDialogs().size(), 1);
    const Seen& seen = m_player->SeenDialogs().first();
    QCOMPARE(seen.title, QStringLiteral("KivoOrvane【12】区"));
    // The page's markup is shown as the text it is, never drawn.
    QCOMPARE(seen.message,
             QStringLiteral("<b>游戏公告</b>：服务器将于今晚<a href=\"/\">维护</a>。"));
    QCOMPARE(seen.okText, QStringLiteral("确定"));
    // An alert has nothing to refuse, so it shows no cancel button, and a first dialog does not
    // yet offer the block.
    QVERIFY(!seen.cancellable);
    QVERIFY(!seen.blockOffered);
    QVERIFY(!seen.asksForText);
    QVERIFY(seen.overTheWindow);
}

void tst_PageDialogs::answersReachThePage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reported");

    // These values index the actions array in answersReachThePage, so both have to keep the same
    // order: Type is 3 and picks the fourth action.
    enum { Ok, Cancel, CloseBox, Type };
    QTest::newRow("confirm, OK") << "confirm" << int(Ok) << "true";
    QTest::newRow("confirm, cancel") << "confirm" << int(Cancel) << "false";
    // The close box has to count as a refusal, the same as the cancel button.
    QTest::newRow("confirm, close box") << "confirm" << int(CloseBox) << "false";
    QTest::newRow("prompt, typed") << "prompt" << int(Type) << "阿强";
    QTest::newRow("prompt, default kept") << "prompt" << int(Ok) << "勇士";
    // A cancelled prompt gives the script null, which arrives here as the text "null".
    QTest::newRow("prompt, cancel") << "prompt" << int(Cancel) << "null";
}

void tst_PageDialogs::answersReachThePage()
{
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(QString, reported);

    const Player::Action actions[] = {
        Player::Ok,
        Player::Cancel,
        [](PageDialog& dialog) { dialog.close(); },
        [](PageDialog& dialog) {
            Part<QLineEdit>(dialog, "answer")->setText(QStringLiteral("阿强"));
            Player::Ok(dialog);
        },
    };
    m_player->Then(actions[answer]);
    // The kind serves both as the dialog the page is asked for and as the key it reports under.
    Open(QStringLiteral("/dialogs?do=") + kind);
    QCOMPARE(Reported(kind), reported);
    QCOMPARE(m_player->SeenDialogs().size(), 1);
    QVERIFY(m_player->SeenDialogs().first().cancellable);
    QCOMPARE(m_player->SeenDialogs().first().asksForText, kind == QLatin1String("prompt"));
}

void tst_PageDialogs::loopIsBlockedUntilAnotherDocument()
{
    // The address asks for a count of 30, but the box ticked in the second dialog has to leave
    // just these two on screen while the script still runs to its end.
    m_player->Then(Player::Ok);
    m_player->Then(Player::BlockAndOk);
    Open(QStringLiteral("/dialogs?do=loop&count=30"));
    QCOMPARE(Reported(QStringLiteral("loop")), QStringLiteral("done"));
    QCOMPARE(m_player->SeenDialogs().size(), 2);
    // The block is offered from the second dialog of a document on.
    QVERIFY(!m_player->SeenDialogs().at(0).blockOffered);
    QVERIFY(m_player->SeenDialogs().at(1).blockOffered);

    // The same document under another address: still blocked, and answered at once.
    QCOMPARE(Evaluate(QStringLiteral("location.hash = 'again'; history.pushState({}, '', '?moved');"
                                     "String(confirm('还在吗？'))")),
             QVariant(QStringLiteral("false")));
    // No action is queued here, so a dialog that did show would be counted as the third.
    QCOMPARE(m_player->SeenDialogs().size(), 2);

    m_player->Then(Player::Ok);
    Open(QStringLiteral("/dialogs?do=alert"));
    QCOMPARE(Reported(QStringLiteral("alert")), QStringLiteral("answered"));
    QCOMPARE(m_player->SeenDialogs().size(), 3);
    // The new document lifts the block and starts the count afresh, so its first dialog comes
    // without the offer.
    QVERIFY(!m_player->SeenDialogs().at(2).blockOffered);
}

void tst_PageDialogs::silencedPageIsAnsweredAtOnce()
{
    // The client silences the page while its dialog is on screen: the dialog goes at once.
    bool closedAtOnce = false;
    // Runs inside Reported below, while the locals it captures by reference are still alive.
    m_player->Then([&](PageDialog& dialog) {
        m_page->SuppressDialogs(true);
        // Read straight after the call, so silencing must hide the dialog before it returns, and
        // must not yet have deleted it.
        closedAtOnce = !dialog.isVisible();
    });
    Open(QStringLiteral("/dialogs?do=confirm"));
    QCOMPARE(Reported(QStringLiteral("confirm")), QStringLiteral("false"));
    QVERIFY(closedAtOnce);

    // Each kind gets the answer of a cancelled dialog. map(String) is needed because join alone
    // turns null and undefined into empty text, which would give ",false,".
    QCOMPARE(Evaluate(QStringLiteral("[prompt('角色名', '勇士'), confirm('确定？'), alert('公告')]"
                                     ".map(String).join()")),
             QVariant(QStringLiteral("null,false,undefined")));
    QCOMPARE(m_player->SeenDialogs().size(), 1);

    // The silence ends for the same document, with no load in between, unlike the block in the
    // loop test.
    m_page->SuppressDialogs(false);
    m_player->Then(Player::Ok);
    QCOMPARE(Evaluate(QStringLiteral("confirm('再来一次？')")), QVariant(true));
    QCOMPARE(m_player->SeenDialogs().size(), 2);
}

void tst_PageDialogs::leavePageQuestion()
{
    const QString page = QStringLiteral("GET /dialogs?do=leave");
    const QString armed = QStringLiteral("GET /flash/report?leave=armed&page=dialogs");
    Open(QStringLiteral("/dialogs?do=leave"));
    // The click and the reload wait for this report, so that they meet a page which is ready to
    // object.
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(armed), 1, 20000);
    ClickPage();

    // Staying keeps the page; the question is the client's own.
    m_player->Then(Player::Cancel);
    // Chromium asks a page's leave question only after the user has acted in it, hence the click
    // before this reload.
    m_page->triggerAction(QWebEnginePage::Reload);
    QTRY_COMPARE(m_player->SeenDialogs().size(), 1);
    const Seen& seen = m_player->SeenDialogs().first();
    QCOMPARE(seen.message, TextLeavePageQuestion);
    QCOMPARE(seen.okText, QStringLiteral("离开"));
    QVERIFY(seen.cancellable);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_demo->CountRequests(QStringLiteral("GET /flash/report?leave=stayed&page=dialogs")), 1,
        20000);

    m_player->Then(Player::Ok);
    m_page->triggerAction(QWebEnginePage::Reload);
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(armed), 2, 20000);
    // One request from Open and one from the accepted reload; the refused reload must not have
    // fetched the page.
    QCOMPARE(m_demo->CountRequests(page), 2);
    QCOMPARE(m_player->SeenDialogs().size(), 2);

    // A silenced page is let go without a question.
    ClickPage();
    // The click above lets the reloaded document ask again. Without it no question would come in
    // any case, and this part would prove nothing.
    m_page->SuppressDialogs(true);
    m_page->triggerAction(QWebEnginePage::Reload);
    QTRY_COMPARE_WITH_TIMEOUT(m_demo->CountRequests(page), 3, 20000);
    QCOMPARE(m_player->SeenDialogs().size(), 2);
}

void tst_PageDialogs::hugeMessageIsCut()
{
    m_player->Then(Player::Ok);
    Open(QStringLiteral("/dialogs?do=huge"));
    QCOMPARE(Reported(QStringLiteral("huge")), QStringLiteral("answered"));
    const Seen& seen = m_player->SeenDialogs().first();
    // The one character beyond the limit is the ellipsis that marks the cut.
    QCOMPARE(seen.message.size(), PageDialog::kMaxMessageChars + 1);
    QVERIFY(seen.message.endsWith(u'…'));
    // The 150 pixels leave room for the buttons and the other parts around the message.
    QVERIFY(seen.size.height() < PageDialog::kMaxMessageHeight + 150);
}

void tst_PageDialogs::hiddenWindowHoldsTheDialog()
{
    BackgroundPlay play(m_view);
    // Parked before the window hides, and returned below after it shows again.
    play.Park();
    m_window->hide();
    // The page waits for its answer from here on, so the player comes back from inside that
    // wait: once the dialog exists and has stayed off the screen.
    bool heldBack = false;
    QTimer comeBack;
    connect(&comeBack, &QTimer::timeout, this, [&] {
        // The alert has not come yet; the next tick looks again.
        if (!AnyDialog())
            return;
        // Stopped first, so that events handled while the window shows cannot run this a second
        // time.
        comeBack.stop();
        // A dialog exists but none is visible, so it waits with its window.
        heldBack = !ShownDialog();
        m_window->show();
        play.Return();
    });
    comeBack.start(10);
    m_player->Then(Player::Ok);
    Open(QStringLiteral("/dialogs?do=alert"));
    QCOMPARE(Reported(QStringLiteral("alert")), QStringLiteral("answered"));
    QVERIFY(heldBack);
    QCOMPARE(m_player->SeenDialogs().size(), 1);
    QVERIFY(m_player->SeenDialogs().first().overTheWindow);
}

VESK_CLIENT_TEST_MAIN(tst_PageDialogs)
#include "tst_pagedialogs.moc"
