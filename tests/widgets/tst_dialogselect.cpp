/*
 * Drives the yes/no dialog through its life: the question it shows for a purpose, what it reports
 * when answered, and how its window is made, hidden, shown again and destroyed. Before each test
 * init() builds a visible owner, a dialog that has no window yet, and a spy on its confirmed
 * signal. Open() puts the purpose in first, creates the window, and waits until it is active so
 * that key presses have a focused widget to go to. The data tables carry the player's answer as a
 * function, so one test body serves mouse, keyboard and close box.
 */
#include "base/texttable.h"
#include "mainwnd/dialogselect.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Expected for a purpose outside 0 to 2, where the test wants the question left as the form has
// it.
const QString kFormQuestion = QStringLiteral("正在游戏中，是否确认退出游戏？");

QLabel* Question(CDialogSelect& dialog)
{
    // Found by object name, so the label has to stay named question in the form; findChild gives
    // null for a name it doesn't know.
    return dialog.findChild<QLabel*>(QStringLiteral("question"));
}

QPushButton* Button(CDialogSelect& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// How the player answers an open dialog.
using Answer = std::function<void(CDialogSelect&)>;

void ClickButton(CDialogSelect& dialog, const char* name)
{
    QTest::mouseClick(Button(dialog, name), Qt::LeftButton);
}

void PressKey(CDialogSelect& dialog, Qt::Key key)
{
    // The key goes to the widget holding the focus, not to the dialog, as a real keyboard would
    // send it. So the dialog must be active with a focused child first, which Open() waits for.
    QTest::keyClick(dialog.focusWidget(), key);
}

} // namespace

// Lets the function be stored in a QVariant, as the answer column and QFETCH need. It has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

class tst_DialogSelect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createdWithTitleAndQuestion_data();
    void createdWithTitleAndQuestion();
    void yesReportsThePurposeOnceAndHides_data();
    void yesReportsThePurposeOnceAndHides();
    void noHidesAndReportsNothing_data();
    void noHidesAndReportsNothing();
    void noTwiceThenYesReportsOnce();
    void reshowKeepsTheSameWindow();

private:
    // Creates the dialog for purpose, owned by m_owner, and shows it; true once it is
    // active and takes keys.
    bool Open(int purpose);

    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<CDialogSelect> m_dialog;
    std::unique_ptr<QSignalSpy> m_confirmed;
};

void tst_DialogSelect::initTestCase()
{
    // Runs ahead of the _data functions, which copy these texts into their rows.
    FillTextTable();
}

void tst_DialogSelect::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(400, 300);
    m_owner->show();
    m_dialog = std::make_unique<CDialogSelect>();
    m_confirmed = std::make_unique<QSignalSpy>(m_dialog.get(), &CDialogSelect::confirmed);
}

void tst_DialogSelect::cleanup()
{
    // The order matters: the spy watches the dialog, and the dialog is a child of the owner. If
    // the owner went first it would delete the dialog, and m_dialog would then delete it a second
    // time.
    m_confirmed.reset();
    m_dialog.reset();
    m_owner.reset();
}

bool tst_DialogSelect::Open(int purpose)
{
    // Set before Create(), because the question already has to match the purpose when Create()
    // returns.
    m_dialog->m_nPurpose = purpose;
    if (!m_dialog->Create(m_owner.get(), TextAppTitle))
        return false;
    m_dialog->show();
    m_dialog->activateWindow();
    return QTest::qWaitForWindowActive(m_dialog.get());
}

void tst_DialogSelect::createdWithTitleAndQuestion_data()
{
    QTest::addColumn<int>("earlierPurpose");
    QTest::addColumn<int>("purpose");
    QTest::addColumn<QString>("question");

    QTest::newRow("refresh") << -1 << 0 << TextConfirmRefresh;
    QTest::newRow("exit while starting") << -1 << 1 << TextConfirmStarting;
    QTest::newRow("exit in game") << -1 << 2 << TextConfirmExitInGame;
    // An earlierPurpose of 0 makes and destroys a refresh window first; the window made next for 2
    // must ask the exit question. With -1 that earlier window is skipped.
    QTest::newRow("after refresh, exit in game") << 0 << 2 << TextConfirmExitInGame;
    QTest::newRow("3 keeps the form's text") << -1 << 3 << kFormQuestion;
    QTest::newRow("after refresh, -1 keeps the form's text") << 0 << -1 << kFormQuestion;
}

void tst_DialogSelect::createdWithTitleAndQuestion()
{
    QFETCH(int, earlierPurpose);
    QFETCH(int, purpose);
    QFETCH(QString, question);

    if (earlierPurpose >= 0) {
        m_dialog->m_nPurpose = earlierPurpose;
        m_dialog->Create(m_owner.get(), TextAppTitle);
        m_dialog->DestroyWindow();
        QVERIFY(!m_dialog->HasWindow());
    }
    const QString caption = QStringLiteral("KivoOrvane 双线1服");
    m_dialog->m_nPurpose = purpose;
    QVERIFY(m_dialog->Create(m_owner.get(), caption));

    QVERIFY(m_dialog->HasWindow());
    // Creating makes the window but leaves it hidden; showing it is the caller's step.
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->windowTitle(), caption);
    QCOMPARE(Question(*m_dialog)->text(), question);
    QCOMPARE(m_dialog->parentWidget(), m_owner.get());
    // It has a parent yet is a window of its own, and not being modal it leaves the owner usable.
    QVERIFY(m_dialog->isWindow());
    QVERIFY(!m_dialog->isModal());
}

void tst_DialogSelect::yesReportsThePurposeOnceAndHides_data()
{
    QTest::addColumn<int>("purpose");
    QTest::addColumn<Answer>("answer");

    const Answer yesButton = [](CDialogSelect& d) { ClickButton(d, "yesButton"); };
    const Answer enter = [](CDialogSelect& d) { PressKey(d, Qt::Key_Return); };
    const Answer keypadEnter = [](CDialogSelect& d) { PressKey(d, Qt::Key_Enter); };
    QTest::newRow("Yes button, exit in game") << 2 << yesButton;
    QTest::newRow("Yes button, refresh") << 0 << yesButton;
    QTest::newRow("Enter, exit in game") << 2 << enter;
    QTest::newRow("keypad Enter, exit while starting") << 1 << keypadEnter;
}

void tst_DialogSelect::yesReportsThePurposeOnceAndHides()
{
    QFETCH(int, purpose);
    QFETCH(Answer, answer);
    QVERIFY(Open(purpose));
    // Enter confirms in these rows because the Yes button has the focus from the start.
    QCOMPARE(m_dialog->focusWidget(), Button(*m_dialog, "yesButton"));

    answer(*m_dialog);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_dialog->HasWindow());
    // The spy holds one argument list per emission, so for purpose 2 the expected {{2}} means
    // exactly one report, carrying 2.
    QCOMPARE(*m_confirmed, (QList<QVariantList>{{purpose}}));
}

void tst_DialogSelect::noHidesAndReportsNothing_data()
{
    QTest::addColumn<Answer>("answer");

    QTest::newRow("No button") << Answer([](CDialogSelect& d) { ClickButton(d, "noButton"); });
    QTest::newRow("Escape") << Answer([](CDialogSelect& d) { PressKey(d, Qt::Key_Escape); });
    QTest::newRow("close box") << Answer([](CDialogSelect& d) { d.close(); });
    // Enter must press the focused button, here No, and not fall through to Yes.
    QTest::newRow("Enter on the focused No button") << Answer([](CDialogSelect& d) {
        Button(d, "noButton")->setFocus();
        PressKey(d, Qt::Key_Return);
    });
}

void tst_DialogSelect::noHidesAndReportsNothing()
{
    QFETCH(Answer, answer);
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));

    answer(*m_dialog);

    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_dialog->HasWindow());
    QVERIFY(m_confirmed->isEmpty());
}

void tst_DialogSelect::noTwiceThenYesReportsOnce()
{
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));
    // Answers No twice on the same window, so anything a hidden and reshown dialog piled up would
    // appear as extra reports after Yes.
    for (int i = 0; i < 2; ++i) {
        ClickButton(*m_dialog, "noButton");
        QVERIFY(m_dialog->isHidden());
        m_dialog->show();
    }
    ClickButton(*m_dialog, "yesButton");

    QCOMPARE(*m_confirmed, (QList<QVariantList>{{int(CDialogSelect::SELECT_EXIT_IN_GAME)}}));
}

void tst_DialogSelect::reshowKeepsTheSameWindow()
{
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));
    const QString title = m_dialog->windowTitle();
    ClickButton(*m_dialog, "noButton");

    // Showing it again keeps the window it was made as.
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QCOMPARE(m_dialog->windowTitle(), title);
    QCOMPARE(Question(*m_dialog)->text(), TextConfirmExitInGame);
    // Counts the dialogs under the owner to show that hiding and showing made no second one.
    const auto dialogs = m_owner->findChildren<CDialogSelect*>();
    QCOMPARE(dialogs.size(), 1);

    // Destroying takes the window away but not the object, which can be opened again and gets its
    // title afresh from Create().
    m_dialog->DestroyWindow();
    QVERIFY(m_dialog->isHidden());
    QVERIFY(!m_dialog->HasWindow());
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));
    QCOMPARE(m_dialog->windowTitle(), TextAppTitle);
}

QTEST_MAIN(tst_DialogSelect)
#include "tst_dialogselect.moc"
