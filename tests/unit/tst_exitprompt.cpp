#include "mainwnd/exitprompt.h"

#include <QTest>

class tst_ExitPrompt : public QObject {
    Q_OBJECT

private slots:
    void shortAnswersStayAsTheyAre();
    void longAnswersAreCutWithAnEllipsis_data();
    void longAnswersAreCutWithAnEllipsis();
    void longUnbrokenRunsGetPlacesToBreak();
};

namespace {

const QChar kEllipsis(0x2026);
const QChar kZeroWidthSpace(0x200B);

QString Visible(QString text)
{
    return text.remove(kZeroWidthSpace);
}

} // namespace

void tst_ExitPrompt::shortAnswersStayAsTheyAre()
{
    for (const QString& answer :
         {QString(), QStringLiteral("您确定要离开游戏吗？角色将在30秒后下线。"),
          QStringLiteral("<b>markup</b> stays text"), QStringLiteral("two\nlines")})
        QCOMPARE(mainwnd::ExitPromptText(answer), answer);
    QCOMPARE(mainwnd::ExitPromptText(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}

void tst_ExitPrompt::longAnswersAreCutWithAnEllipsis_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");

    const QString words = QStringLiteral("离开 ").repeated(400);
    QTest::newRow("at the length")
        << words << words.left(mainwnd::kExitPromptMaxLength - 1) + kEllipsis;
    const QString exact = words.left(mainwnd::kExitPromptMaxLength);
    QTest::newRow("exactly the length stays") << exact << exact;
    QTest::newRow("ten megabytes") << QString(10 * 1024 * 1024, u' ')
                                   << QString(mainwnd::kExitPromptMaxLength - 1, u' ') + kEllipsis;
    // A character outside the basic plane is never split in half.
    const QString emoji = QStringLiteral("\U0001F600 ");
    const QString pairs = QString(mainwnd::kExitPromptMaxLength - 2, u' ') + emoji;
    QTest::newRow("surrogate pair at the cut")
        << pairs << QString(mainwnd::kExitPromptMaxLength - 2, u' ') + kEllipsis;
    const QString lines = QStringLiteral("行\n").repeated(mainwnd::kExitPromptMaxLines + 5);
    QTest::newRow("too many lines")
        << lines
        << QStringLiteral("行\n").repeated(mainwnd::kExitPromptMaxLines - 1) + u'行' + kEllipsis;
}

void tst_ExitPrompt::longAnswersAreCutWithAnEllipsis()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QCOMPARE(Visible(mainwnd::ExitPromptText(answer)), shown);
}

void tst_ExitPrompt::longUnbrokenRunsGetPlacesToBreak()
{
    const QString run(300, u'x');
    const QString text = mainwnd::ExitPromptText(run);
    QCOMPARE(Visible(text), run);
    for (const QString& piece : text.split(kZeroWidthSpace))
        QVERIFY(piece.size() <= mainwnd::kExitPromptMaxUnbrokenRun);
    // Text with spaces is left alone.
    const QString spaced = QStringLiteral("word ").repeated(60);
    QCOMPARE(mainwnd::ExitPromptText(spaced), spaced);
}

QTEST_APPLESS_MAIN(tst_ExitPrompt)
#include "tst_exitprompt.moc"
