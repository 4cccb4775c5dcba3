#include "webhost/pagedialoggate.h"
#include "webhost/pagetext.h"

#include <QTest>

namespace {

using Decision = PageDialogGate::Decision;
using std::chrono::milliseconds;

const PageDialogGate::Clock::time_point kStart{std::chrono::hours(1)};

// A gate whose page has had a dialog answered at kStart, the player blocking further ones.
PageDialogGate BlockedGate()
{
    PageDialogGate gate;
    gate.Open(kStart);
    gate.Answered(kStart, true);
    return gate;
}

} // namespace

class tst_PageDialogRules : public QObject {
    Q_OBJECT

private slots:
    void offerFollowsTheGapToTheLastAnswer_data();
    void offerFollowsTheGapToTheLastAnswer();
    void blockHoldsUntilAnotherDocument_data();
    void blockHoldsUntilAnotherDocument();
    void blockIsOnlyWhatThePlayerTicked();
    void oneDialogAtATime();
    void silenceAnswersEverythingUntilLifted();
    void cut_data();
    void cut();
    void hugeTextsAreCut();
};

void tst_PageDialogRules::offerFollowsTheGapToTheLastAnswer_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("offered");

    const int window = static_cast<int>(PageDialogGate::kRepeatWindow.count());
    QTest::newRow("at once") << 0 << true;
    QTest::newRow("just inside") << window - 1 << true;
    QTest::newRow("at the end of the window") << window << false;
    QTest::newRow("after a pause") << 60000 << false;
}

void tst_PageDialogRules::offerFollowsTheGapToTheLastAnswer()
{
    QFETCH(int, gapMs);
    QFETCH(bool, offered);

    PageDialogGate gate;
    QCOMPARE(gate.Open(kStart), Decision::Show);
    gate.Answered(kStart, false);
    const auto next = kStart + milliseconds(gapMs);
    QCOMPARE(gate.Open(next), offered ? Decision::ShowWithBlockOffer : Decision::Show);
    // The loop goes on: every further quick dialog is offered too.
    gate.Answered(next, false);
    QCOMPARE(gate.Open(next + milliseconds(10)), Decision::ShowWithBlockOffer);
}

void tst_PageDialogRules::blockHoldsUntilAnotherDocument_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("blocked");

    QTest::newRow("nothing happens") << QStringList{} << true;
    QTest::newRow("fragment or pushState") << QStringList{"url"} << true;
    QTest::newRow("load that shows no document") << QStringList{"start", "end-empty"} << true;
    QTest::newRow("load still going") << QStringList{"start"} << true;
    QTest::newRow("new document committed") << QStringList{"start", "url"} << false;
    QTest::newRow("reload or error page") << QStringList{"start", "end-document"} << false;
    QTest::newRow("fragment after a load ended")
        << QStringList{"start", "end-empty", "url"} << true;
}

void tst_PageDialogRules::blockHoldsUntilAnotherDocument()
{
    QFETCH(QStringList, events);
    QFETCH(bool, blocked);

    PageDialogGate gate = BlockedGate();
    for (const QString& event : events) {
        if (event == QLatin1String("start"))
            gate.LoadStarted();
        else if (event == QLatin1String("url"))
            gate.UrlChanged();
        else
            gate.LoadEnded(event == QLatin1String("end-document"));
    }
    const auto later = kStart + milliseconds(100);
    QCOMPARE(gate.IsBlocked(), blocked);
    // A new document starts afresh: its first dialog is shown without the offer.
    QCOMPARE(gate.Open(later), blocked ? Decision::AnswerUnseen : Decision::Show);
}

void tst_PageDialogRules::blockIsOnlyWhatThePlayerTicked()
{
    PageDialogGate gate;
    gate.Open(kStart);
    gate.Answered(kStart, false);
    QCOMPARE(gate.Open(kStart), Decision::ShowWithBlockOffer);
    gate.Answered(kStart, false);
    QVERIFY(!gate.IsBlocked());
    QCOMPARE(gate.Open(kStart), Decision::ShowWithBlockOffer);
    gate.Answered(kStart, true);
    QVERIFY(gate.IsBlocked());
    QCOMPARE(gate.Open(kStart + std::chrono::hours(1)), Decision::AnswerUnseen);
}

void tst_PageDialogRules::oneDialogAtATime()
{
    PageDialogGate gate;
    QCOMPARE(gate.Open(kStart), Decision::Show);
    QCOMPARE(gate.Open(kStart), Decision::AnswerUnseen);
    gate.Answered(kStart, false);
    QCOMPARE(gate.Open(kStart + std::chrono::hours(1)), Decision::Show);
}

void tst_PageDialogRules::silenceAnswersEverythingUntilLifted()
{
    PageDialogGate gate;
    gate.Silence(true);
    QCOMPARE(gate.Open(kStart), Decision::AnswerUnseen);
    // Another document does not lift it: only the client does.
    gate.LoadStarted();
    gate.UrlChanged();
    QCOMPARE(gate.Open(kStart), Decision::AnswerUnseen);
    gate.Silence(false);
    QCOMPARE(gate.Open(kStart), Decision::Show);
}

void tst_PageDialogRules::cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QString>("shown");

    const QString pair = QStringLiteral("😀");
    QTest::newRow("short") << "确定退出？" << 10 << 3 << "确定退出？";
    QTest::newRow("exactly the length") << "abcde" << 5 << 3 << "abcde";
    QTest::newRow("one too long") << "abcdef" << 5 << 3 << "abcde…";
    QTest::newRow("empty") << "" << 5 << 3 << "";
    QTest::newRow("exactly the lines") << "a\nb\nc" << 50 << 3 << "a\nb\nc";
    QTest::newRow("too many lines") << "a\nb\nc\nd" << 50 << 3 << "a\nb\nc…";
    QTest::newRow("empty lines count") << "\n\n\n\nx" << 50 << 2 << "\n…";
    QTest::newRow("length before lines") << "abcdef\ng\nh" << 3 << 2 << "abc…";
    QTest::newRow("pair kept whole") << "ab" + pair << 4 << 3 << "ab" + pair;
    QTest::newRow("pair never split") << "ab" + pair + "c" << 3 << 3 << "ab…";
    QTest::newRow("markup stays text") << "<b>x</b>" << 50 << 3 << "<b>x</b>";
}

void tst_PageDialogRules::cut()
{
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(int, maxLines);
    QFETCH(QString, shown);
    QCOMPARE(webhost::CutPageText(text, maxChars, maxLines), shown);
}

void tst_PageDialogRules::hugeTextsAreCut()
{
    QCOMPARE(webhost::CutPageText(QString(10 * 1024 * 1024, u'x'), 500, 20).size(), 501);
    QCOMPARE(
        webhost::CutPageText(QStringLiteral("x\n").repeated(5 * 1024 * 1024), 500, 20).count(u'\n'),
        19);
}

QTEST_GUILESS_MAIN(tst_PageDialogRules)
#include "tst_pagedialogrules.moc"
