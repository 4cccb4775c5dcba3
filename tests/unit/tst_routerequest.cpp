// What the client's network route accepts from a page: exactly one GET or POST to an http or
// https address, with the movie's headers and body intact, and nothing it must set itself.
#include "flash/routerequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtEndian>

#include <memory>

class tst_RouteRequest : public QObject {
    Q_OBJECT

private slots:
    void parsesOrRefuses_data();
    void parsesOrRefuses();
    void carriesEveryByteOfABody();
    void answerKeepsMetaAndBodyApart();
};

void tst_RouteRequest::parsesOrRefuses_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("accepted");

    const QString target = QStringLiteral("url=http%3A%2F%2Flocalhost%3A8%2Fa%3Fb%3D1");
    QTest::newRow("get") << "method=GET&" + target << true;
    QTest::newRow("post with a body") << "method=POST&" + target + "&body=AAEC_-8" << true;
    QTest::newRow("https") << "method=GET&url=https%3A%2F%2Fexample.com%2F" << true;
    QTest::newRow("a header") << "method=GET&" + target + "&header=X-Game%3A%201" << true;
    QTest::newRow("put") << "method=PUT&" + target << false;
    QTest::newRow("no method") << target << false;
    QTest::newRow("file") << "method=GET&url=file%3A%2F%2F%2Fetc%2Fpasswd" << false;
    QTest::newRow("ftp") << "method=GET&url=ftp%3A%2F%2Fexample.com%2F" << false;
    QTest::newRow("relative") << "method=GET&url=%2Fdata.txt" << false;
    QTest::newRow("no target") << "method=GET" << false;
    QTest::newRow("header with a line break")
        << "method=GET&" + target + "&header=X-A%3A%201%0D%0AHost%3A%20evil" << false;
    QTest::newRow("header without a name") << "method=GET&" + target + "&header=%3A%201" << false;
    QTest::newRow("cookie") << "method=GET&" + target + "&header=Cookie%3A%20a%3D1" << false;
    QTest::newRow("host") << "method=GET&" + target + "&header=host%3A%20x" << false;
    QTest::newRow("a sec- header")
        << "method=GET&" + target + "&header=Sec-Fetch-Site%3A%20x" << false;
    // Flash Player never let a movie send these: servers trust them to come from the browser.
    for (const char* name : {"Authorization", "User-Agent", "Range", "Expect", "Via", "Date",
                             "x-flash-version", "Referer", "Origin", "User_Agent",
                             "AUTHORIZATION", "Proxy-Foo"})
        QTest::newRow(name) << "method=GET&" + target + "&header=" + QString::fromLatin1(name) +
                                   "%3A%20x"
                            << false;
    QTest::newRow("a target at the bound")
        << "method=GET&url=http%3A%2F%2Fh%2F" +
               QString(flash::kMaxTargetChars - QStringLiteral("http://h/").size(), u'a')
        << true;
    QTest::newRow("a target over the bound")
        << "method=GET&url=http%3A%2F%2Fh%2F" +
               QString(flash::kMaxTargetChars - QStringLiteral("http://h/").size() + 1, u'a')
        << false;
    QTest::newRow("body not base64") << "method=POST&" + target + "&body=%21%21" << false;
    QTest::newRow("get with a body") << "method=GET&" + target + "&body=AAEC" << false;
}

void tst_RouteRequest::parsesOrRefuses()
{
    QFETCH(QString, query);
    QFETCH(bool, accepted);

    const flash::RouteParse parsed =
        flash::ParseRouteRequest(QUrl(QStringLiteral("vesk-flash-net:/fetch?") + query));
    QCOMPARE(parsed.request.has_value(), accepted);
    QCOMPARE(parsed.error.isEmpty(), accepted);
}

void tst_RouteRequest::carriesEveryByteOfABody()
{
    QByteArray every;
    for (int value = 0; value < 256; ++value)
        every.append(char(value));
    const QString body = QString::fromLatin1(
        every.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const QUrl address(QStringLiteral("vesk-flash-net:/fetch?method=POST&url=http%3A%2F%2Fh%2Fx"
                                      "&header=Content-Type%3A%20application%2Fx-amf&body=") +
                       body);
    const flash::RouteParse parsed = flash::ParseRouteRequest(address);
    QVERIFY(parsed.request);
    QCOMPARE(parsed.request->body, every);
    QCOMPARE(parsed.request->headers.value(0).second, QByteArray("application/x-amf"));

    const QByteArray tooBig(flash::kMaxRequestBody + 1, 'x');
    const QUrl over(
        QStringLiteral("vesk-flash-net:/fetch?method=POST&url=http%3A%2F%2Fh%2F&body=") +
        QString::fromLatin1(tooBig.toBase64(QByteArray::Base64UrlEncoding)));
    QVERIFY(!flash::ParseRouteRequest(over).request);
}

void tst_RouteRequest::answerKeepsMetaAndBodyApart()
{
    const QByteArray body("\0{\"status\":1}\xff", 15);
    // The answer's share of the bounds is the page's until it has read the answer to its end.
    auto shares = std::make_shared<flash::FairShares>(flash::ShareLimits{10, 10});
    auto hold = std::make_shared<flash::ShareHold>(shares, QStringLiteral("http://page"));
    QVERIFY(hold->Grow(1));
    const std::unique_ptr<QIODevice> device(flash::OpenRouteAnswer(
        {404, "Not Found", QUrl(QStringLiteral("http://h/x")), {{"X-A", "1"}}, body}, {hold},
        nullptr));
    hold.reset();
    // Read in small steps, as the engine reads, across the seam of meta and body.
    QByteArray encoded;
    while (!device->atEnd()) {
        QCOMPARE(shares->HeldInAll(), 1);
        encoded += device->read(3);
    }
    QCOMPARE(shares->HeldInAll(), 0);
    const quint32 length = qFromBigEndian<quint32>(encoded.constData());
    const QJsonObject meta = QJsonDocument::fromJson(encoded.mid(4, length)).object();
    QCOMPARE(meta.value(QStringLiteral("status")).toInt(), 404);
    QCOMPARE(meta.value(QStringLiteral("url")).toString(), QStringLiteral("http://h/x"));
    QCOMPARE(encoded.mid(4 + length), body);
}

QTEST_APPLESS_MAIN(tst_RouteRequest)
#include "tst_routerequest.moc"
