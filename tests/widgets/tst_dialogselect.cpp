#include "base/clientmessages.h"
#include "base/texttable.h"
#include "mainwnd/dialogselect.h"
#include "messagerecorder.h"
#include "platform/windowmessage.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const QString kFormQuestion = QStringLiteral("正在游戏中，是否确认退出游戏？");

QLabel* Question(CDialogSelect& dialog)
{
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
    QTest::keyClick(dialog.focusWidget(), key);
}

} // namespace

Q_DECLARE_METATYPE(Answer)

class tst_DialogSelect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createdWithTitleAndQuestion_data();
    void createdWithTitleAndQuestion();
    void yesPostsTheResultOnceAndHides_data();
    void yesPostsTheResultOnceAndHides();
    void noHidesAndPostsNothing_data();
    void noHidesAndPostsNothing();
    void noTwiceThenYesReportsOnce();
    void reshowKeepsTheSameWindow();
    void yesWithoutNotifyWindowOnlyHides_data();
    void yesWithoutNotifyWindowOnlyHides();

private:
    // Creates the dialog for purpose, owned by m_owner, and shows it; true once it is
    // active and takes keys.
    bool Open(int purpose);

    std::unique_ptr<MessageRecorder> m_owner;
    std::unique_ptr<CDialogSelect> m_dialog;
};

void tst_DialogSelect::initTestCase()
{
    FillTextTable();
}

void tst_DialogSelect::init()
{
    TextAppTitle = InitialAppTitle();
    m_owner = std::make_unique<MessageRecorder>();
    m_owner->resize(400, 300);
    m_owner->show();
    m_dialog = std::make_unique<CDialogSelect>();
    m_dialog->m_pNotifyWnd = m_owner.get();
}

void tst_DialogSelect::cleanup()
{
    m_dialog.reset();
    m_owner.reset();
}

bool tst_DialogSelect::Open(int purpose)
{
    m_dialog->m_nPurpose = purpose;
    if (!m_dialog->Create(m_owner.get()))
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
        m_dialog->Create(m_owner.get());
        m_dialog->DestroyWindow();
        QVERIFY(!m_dialog->HasWindow());
    }
    // The caption follows the title as it is when the window is made.
    TextAppTitle = QStringLiteral("KivoOrvane 双线1服");
    m_dialog->m_nPurpose = purpose;
    QVERIFY(m_dialog->Create(m_owner.get()));

    QVERIFY(m_dialog->HasWindow());
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->windowTitle(), TextAppTitle);
    QCOMPARE(Question(*m_dialog)->text(), question);
    QCOMPARE(m_dialog->parentWidget(), m_owner.get());
    QVERIFY(m_dialog->isWindow());
    QVERIFY(!m_dialog->isModal());
}

void tst_DialogSelect::yesPostsTheResultOnceAndHides_data()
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

void tst_DialogSelect::yesPostsTheResultOnceAndHides()
{
    QFETCH(int, purpose);
    QFETCH(Answer, answer);
    QVERIFY(Open(purpose));
    QCOMPARE(m_dialog->focusWidget(), Button(*m_dialog, "yesButton"));

    answer(*m_dialog);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_dialog->HasWindow());
    // Posted, not sent: the owner hears of it only from its queue.
    QVERIFY(m_owner->Messages().isEmpty());

    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_owner->Messages().size(), 1);
    const platform::WindowMessage message = m_owner->Messages().first();
    QCOMPARE(message.message, WM_CLIENT_COMMAND);
    QCOMPARE(message.wParam, std::uintptr_t(purpose));
    QCOMPARE(message.lParam, std::intptr_t(CMD_CONFIRM_RESULT));
}

void tst_DialogSelect::noHidesAndPostsNothing_data()
{
    QTest::addColumn<Answer>("answer");

    QTest::newRow("No button") << Answer([](CDialogSelect& d) { ClickButton(d, "noButton"); });
    QTest::newRow("Escape") << Answer([](CDialogSelect& d) { PressKey(d, Qt::Key_Escape); });
    QTest::newRow("close box") << Answer([](CDialogSelect& d) { d.close(); });
    QTest::newRow("Enter on the focused No button") << Answer([](CDialogSelect& d) {
        Button(d, "noButton")->setFocus();
        PressKey(d, Qt::Key_Return);
    });
}

void tst_DialogSelect::noHidesAndPostsNothing()
{
    QFETCH(Answer, answer);
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));

    answer(*m_dialog);
    QCoreApplication::sendPostedEvents();

    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_dialog->HasWindow());
    QVERIFY(m_owner->Messages().isEmpty());
}

void tst_DialogSelect::noTwiceThenYesReportsOnce()
{
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));
    for (int i = 0; i < 2; ++i) {
        ClickButton(*m_dialog, "noButton");
        QVERIFY(m_dialog->isHidden());
        m_dialog->show();
    }
    ClickButton(*m_dialog, "yesButton");
    QCoreApplication::sendPostedEvents();

    QCOMPARE(m_owner->Messages().size(), 1);
    QCOMPARE(m_owner->Messages().first().wParam,
             std::uintptr_t(CDialogSelect::SELECT_EXIT_IN_GAME));
}

void tst_DialogSelect::reshowKeepsTheSameWindow()
{
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));
    const QString title = m_dialog->windowTitle();
    ClickButton(*m_dialog, "noButton");

    // A new server in the title changes nothing until the window is made again.
    TextAppTitle = QStringLiteral("KivoOrvane 双线2服");
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    QCOMPARE(m_dialog->windowTitle(), title);
    QCOMPARE(Question(*m_dialog)->text(), TextConfirmExitInGame);
    const auto dialogs = m_owner->findChildren<CDialogSelect*>();
    QCOMPARE(dialogs.size(), 1);

    m_dialog->DestroyWindow();
    QVERIFY(m_dialog->isHidden());
    QVERIFY(!m_dialog->HasWindow());
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));
    QCOMPARE(m_dialog->windowTitle(), TextAppTitle);
}

void tst_DialogSelect::yesWithoutNotifyWindowOnlyHides_data()
{
    QTest::addColumn<bool>("notifyWindowWasSet");

    QTest::newRow("never set") << false;
    QTest::newRow("set, then deleted") << true;
}

void tst_DialogSelect::yesWithoutNotifyWindowOnlyHides()
{
    QFETCH(bool, notifyWindowWasSet);
    QVERIFY(Open(CDialogSelect::SELECT_EXIT_IN_GAME));
    m_dialog->m_pNotifyWnd = nullptr;
    if (notifyWindowWasSet) {
        auto* gone = new MessageRecorder;
        m_dialog->m_pNotifyWnd = gone;
        delete gone;
    }

    ClickButton(*m_dialog, "yesButton");
    QCoreApplication::sendPostedEvents();

    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_owner->Messages().isEmpty());
}

QTEST_MAIN(tst_DialogSelect)
#include "tst_dialogselect.moc"
