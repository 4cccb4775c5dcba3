#include "base/texttable.h"
#include "webhost/failurepage.h"
#include "webhost/recoveryrules.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(webhost::PageFailure)

namespace {

// The retry button's link as the browser reads it.
QString RetryLink(const QString& html)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(R"re(<a class="retry" href="([^"]*)">)re")).match(html);
    if (!match.hasMatch())
        return QStringLiteral("<no link>");
    QString link = match.captured(1);
    return link.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

class tst_FailurePage : public QObject {
    Q_OBJECT

private slots:
    void saysWhatWentWrong_data();
    void saysWhatWentWrong();
    void onlyTheHostEntersThePage_data();
    void onlyTheHostEntersThePage();
};

void tst_FailurePage::saysWhatWentWrong_data()
{
    QTest::addColumn<webhost::PageFailure>("failure");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("detail");

    QTest::newRow("unreachable") << webhost::PageFailure::Unreachable
                                 << "http://127.0.0.1:18650/lander/wex"
                                 << "无法连接到服务器"
                                 << "无法连接到 127.0.0.1。<br>请检查网络连接，客户端会自动重试。";
    QTest::newRow("silent")
        << webhost::PageFailure::Silent << "https://kivo.example/lander/wex"
        << "服务器没有响应"
        << QStringLiteral("kivo.example 在 %1 秒内没有响应。<br>请检查网络连接，客户端会自动重试。")
               .arg(kStallBound.count());
    QTest::newRow("renderer died") << webhost::PageFailure::RendererDied
                                   << "http://s12.kivo.example/game.php?serverid=S12&uid=5"
                                   << "页面意外终止"
                                   << "s12.kivo.example 的页面接连两次意外终止。<br>"
                                      "可能是内存不足或页面出错，请点击“重试”重新载入。";
    QTest::newRow("international host")
        << webhost::PageFailure::Unreachable << "http://例子.cn/"
        << "无法连接到服务器"
        << "无法连接到 例子.cn。<br>请检查网络连接，客户端会自动重试。";
}

void tst_FailurePage::saysWhatWentWrong()
{
    QFETCH(webhost::PageFailure, failure);
    QFETCH(QString, address);
    QFETCH(QString, heading);
    QFETCH(QString, detail);

    const QString html = webhost::FailurePageHtml(failure, QUrl(address));
    QVERIFY(html.contains(QStringLiteral("<h1>%1</h1>").arg(heading)));
    QVERIFY(html.contains(QStringLiteral("<p>%1</p>").arg(detail)));
    QVERIFY(html.contains(QStringLiteral(">重试</a>")));
    QCOMPARE(RetryLink(html), webhost::FailurePageRetryAddress().toString());
    QVERIFY(!html.contains(QLatin1String("{{")));
}

// Of the address, only its host reaches the page, as text.
void tst_FailurePage::onlyTheHostEntersThePage_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<QUrl>("sameHost");

    QTest::newRow("quotes and tags")
        << QUrl(QStringLiteral("http://127.0.0.1:18650/a\"b/?x=\"><script>alert(1)</script>"
                               "&y='z'#{{heading}}"))
        << QUrl(QStringLiteral("http://127.0.0.1/"));
    QTest::newRow("script address")
        << QUrl(QStringLiteral("javascript:alert('<b>')")) << QUrl(QStringLiteral("about:blank"));
    QTest::newRow("user and password") << QUrl(QStringLiteral("https://me:secret@kivo.example/"))
                                       << QUrl(QStringLiteral("http://kivo.example/"));
}

void tst_FailurePage::onlyTheHostEntersThePage()
{
    QFETCH(QUrl, address);
    QFETCH(QUrl, sameHost);

    const QString html = webhost::FailurePageHtml(webhost::PageFailure::Unreachable, address);
    QCOMPARE(html, webhost::FailurePageHtml(webhost::PageFailure::Unreachable, sameHost));
    QCOMPARE(RetryLink(html), webhost::FailurePageRetryAddress().toString());
}

QTEST_GUILESS_MAIN(tst_FailurePage)
#include "tst_failurepage.moc"
