#include "mainwnd/exitprompt.h"

#include <QTest>

class tst_ExitPrompt : public QObject {
    Q_OBJECT

private slots:
    void shortAnswersStayAsTheyAre();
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

// The cut itself is the page-text rule's; here only that the question uses it.
void tst_ExitPrompt::longAnswersAreCutWithAnEllipsis()
{
    QCOMPARE(Visible(mainwnd::ExitPromptText(QString(10 * 1024 * 1024, u' '))),
             QString(mainwnd::kExitPromptMaxLength, u' ') + kEllipsis);
    const QString lines = QStringLiteral("行\n").repeated(mainwnd::kExitPromptMaxLines + 5);
    QCOMPARE(mainwnd::ExitPromptText(lines),
             QStringLiteral("行\n").repeated(mainwnd::kExitPromptMaxLines - 1) + u'行' + kEllipsis);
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
