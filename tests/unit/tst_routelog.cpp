// What pages' requests cost the log: a site's budget, shared by all its origins, and one more
// for every site past the first few, so that more frames buy no more lines.
#include "flash/routelog.h"

#include <QTest>

namespace {

int g_lines = 0;

void CountLine(QtMsgType, const QMessageLogContext&, const QString&)
{
    ++g_lines;
}

// The lines the log took for one line from each origin, all within one window.
int LinesFor(const QStringList& origins)
{
    g_lines = 0;
    const QtMessageHandler previous = qInstallMessageHandler(CountLine);
    RouteLog log;
    for (const QString& origin : origins)
        log.Warn(origin, QStringLiteral("Refused a Flash request of %1").arg(origin));
    qInstallMessageHandler(previous);
    return g_lines;
}

} // namespace

class tst_RouteLog : public QObject {
    Q_OBJECT

private slots:
    void originsOfOneSiteShareItsBudget();
    void manySitesBuyNoMoreLines();
    void noUserOrPasswordInAnAddress();
};

void tst_RouteLog::originsOfOneSiteShareItsBudget()
{
    QStringList origins;
    for (int frame = 0; frame < 100; ++frame)
        origins << QStringLiteral("http://a%1.attacker.example:%2").arg(frame).arg(8000 + frame);
    QCOMPARE(LinesFor(origins), 10);
}

void tst_RouteLog::manySitesBuyNoMoreLines()
{
    QStringList origins;
    for (int site = 0; site < 1000; ++site)
        origins << QStringLiteral("http://attacker%1.example").arg(site);
    // 64 sites of their own, one line each, and the shared budget of the rest.
    QCOMPARE(LinesFor(origins), 64 + 10);
}

void tst_RouteLog::noUserOrPasswordInAnAddress()
{
    const QString shown = flash::LoggedAddress(
        QUrl(QStringLiteral("http://player:secret@h.example/") + QString(500, u'a') +
             QStringLiteral("?token=1#top")));
    QVERIFY2(!shown.contains(QStringLiteral("secret")) && !shown.contains(QStringLiteral("player")),
             qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("token")));
    QVERIFY(shown.size() <= 201);
}

QTEST_APPLESS_MAIN(tst_RouteLog)
#include "tst_routelog.moc"
