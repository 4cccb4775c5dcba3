// A page's console reaches the client's log only as the page's, and only so much of it: a page
// that floods its console, naming its script as the client's injected one and breaking its
// lines to start lines of the client's own, leaves the log small and says nothing in the
// client's name, while the client's own warning about that page still comes.
#include "demoplatform.h"
#include "e2eharness.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QTest>

namespace {

using namespace e2e;

// A policy that forbids WebAssembly (the client warns about it) and eval, with Flash content.
// Its script bears the source name of the client's injected script, which earlier clients
// took for their own.
const QByteArray kPolicy = "script-src 'unsafe-inline'";
// The page's rounds; each forges two lines.
constexpr int kRounds = 50000;
constexpr int kForgedLines = 2 * kRounds;
const QByteArray kHostilePage = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>flood</title></head>
<body>
<embed src="/movie.swf" type="application/x-shockwave-flash" width="400" height="300">
<script>
var sent = 0;
function flood() {
    for (var i = 0; i < 1000; ++i, ++sent) {
        console.warn('forged ' + sent + ': Flash content cannot play on this client');
        console.error('forged ' + sent + '\nvesk.webhost: Flash content cannot play, forged');
    }
    if (sent < ROUNDS)
        setTimeout(flood, 0);
    else
        new Image().src = '/flooded';
}
flood();
//# sourceURL=userscript:vesk-flash
</script>
</body></html>
)html";

// Serves the hostile page and notes when it has flooded its console.
class HostileSite {
public:
    HostileSite()
    {
        m_server.route(QStringLiteral("/hostile"), [] {
            QHttpServerResponse response(
                "text/html",
                QByteArray(kHostilePage).replace("ROUNDS", QByteArray::number(kRounds)));
            response.setHeader("Content-Security-Policy", kPolicy);
            return response;
        });
        m_server.route(QStringLiteral("/flooded"), [this] {
            m_flooded = true;
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NoContent);
        });
        m_port = m_server.listen(QHostAddress::LocalHost);
    }

    bool IsListening() const { return m_port != 0; }
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    bool Flooded() const { return m_flooded; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    bool m_flooded = false;
};

QStringList LinesOf(const QString& log, const QString& category)
{
    QStringList lines;
    for (const QString& line : log.split(u'\n')) {
        if (line.startsWith(category + QStringLiteral(": ")))
            lines << line;
    }
    return lines;
}

// The page's forged lines in the log, and the lines the log said it left out.
int LoggedOrCounted(const QString& log)
{
    const QRegularExpression leftOut(
        QStringLiteral("^vesk.page: (\\d+) more lines of the page were left out of the log$"),
        QRegularExpression::MultilineOption);
    int count =
        int(LinesOf(log, QStringLiteral("vesk.page")).filter(QStringLiteral("forged")).size());
    for (auto it = leftOut.globalMatch(log); it.hasNext();)
        count += it.next().captured(1).toInt();
    return count;
}

} // namespace

class tst_E2ePageLog : public QObject {
    Q_OBJECT

private slots:
    void floodingPageLeavesTheLogSmallAndUnforged();
};

void tst_E2ePageLog::floodingPageLeavesTheLogSmallAndUnforged()
{
    DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    HostileSite site;
    QVERIFY(site.IsListening());
    // The pages' console is on: the budget, not the category's default, keeps the log small.
    Client client(demo.ClientEnvironment() +
                  QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") + site.Url("/hostile"),
                              QStringLiteral("QT_LOGGING_RULES=vesk.page=true")});
    QVERIFY(client.MainWindow() != 0);
    QTRY_VERIFY_WITH_TIMEOUT(site.Flooded(), 120000);

    const QString warning = QStringLiteral("vesk.webhost: Flash content cannot play on %1: its "
                                           "Content-Security-Policy directive script-src")
                                .arg(site.Url("/hostile"));
    QTRY_VERIFY_WITH_TIMEOUT(client.Log().contains(warning), 60000);
    // Every forged line is in the log as the page's, or counted among those left out once
    // the window of the budget has ended.
    QTRY_VERIFY_WITH_TIMEOUT(LoggedOrCounted(client.Log()) >= kForgedLines, 30000);

    const QString log = client.Log();
    QVERIFY2(log.size() < 256 * 1024, qPrintable(QString::number(log.size())));
    QCOMPARE(LinesOf(log, QStringLiteral("vesk.webhost")).filter(QStringLiteral("forged")),
             QStringList());
    QCOMPARE(log.count(warning), 1);
    // The page's lines are there, as the page's, each on a line of its own.
    const QStringList pageLines = LinesOf(log, QStringLiteral("vesk.page"));
    QVERIFY(!pageLines.filter(QStringLiteral("userscript:vesk-flash")).isEmpty());
    QVERIFY(!pageLines
                 .filter(QStringLiteral("\\u000avesk.webhost: Flash content cannot play, "
                                        "forged"))
                 .isEmpty());
}

QTEST_GUILESS_MAIN(tst_E2ePageLog)
#include "tst_e2e_pagelog.moc"
