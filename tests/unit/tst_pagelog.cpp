#include "base/logbudget.h"
#include "webhost/pagelog.h"

#include <QTest>

using base::LogBudget;

class tst_PageLog : public QObject {
    Q_OBJECT

private slots:
    void budgetTakesABurstAWindow();
    void budgetCountsWhatItDrops();
    void lineStaysOneLine_data();
    void lineStaysOneLine();
};

// Lines pass up to the burst; the window starts with the first line after the last one ended,
// so that a quiet page has its whole burst again.
void tst_PageLog::budgetTakesABurstAWindow()
{
    LogBudget budget(3, 1000);
    QVERIFY(budget.Admit(5000));
    QVERIFY(budget.Admit(5100));
    QVERIFY(budget.Admit(5900));
    QVERIFY(!budget.Admit(5999));
    QCOMPARE(budget.WindowEnd(), 6000);
    QVERIFY(budget.Admit(6000));
    QVERIFY(budget.Admit(6001));
    QVERIFY(budget.Admit(6002));
    QVERIFY(!budget.Admit(6003));
    // Long quiet: a new window begins at the next line.
    QVERIFY(budget.Admit(60000));
    QCOMPARE(budget.WindowEnd(), 61000);
}

void tst_PageLog::budgetCountsWhatItDrops()
{
    LogBudget budget(1, 1000);
    QVERIFY(budget.Admit(0));
    for (int i = 0; i < 500; ++i)
        QVERIFY(!budget.Admit(i));
    QCOMPARE(budget.TakeDropped(), 500);
    QCOMPARE(budget.TakeDropped(), 0);
    QVERIFY(budget.Admit(1000));
    QVERIFY(!budget.Admit(1001));
    QCOMPARE(budget.TakeDropped(), 1);
}

void tst_PageLog::lineStaysOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << QStringLiteral("movie loaded: 中文")
                           << QStringLiteral("movie loaded: 中文");
    QTest::newRow("forged line of the client")
        << QStringLiteral("x\nvesk.webhost: Flash content cannot play")
        << QStringLiteral("x\\u000avesk.webhost: Flash content cannot play");
    QTest::newRow("carriage return, escape, next line")
        << QStringLiteral("a\rb\x1b[2Jc\u0085d") << QStringLiteral("a\\u000db\\u001b[2Jc\\u0085d");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a\\u2028b\\u2029c");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a\\u0009b");
    QTest::newRow("long") << QString(100000, u'x') << QString(500, u'x') + u'…';
    QTest::newRow("long with breaks")
        << QString(100000, u'\n') << QStringLiteral("\\u000a").repeated(500) + u'…';
}

void tst_PageLog::lineStaysOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(webhost::PageLogLine(text, 500), line);
}

QTEST_GUILESS_MAIN(tst_PageLog)
#include "tst_pagelog.moc"
