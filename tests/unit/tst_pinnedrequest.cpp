// A request sent to the address the reach check chose: the connection goes there, the server
// and the certificate check see the name.
#include "flash/pinnedrequest.h"

#include <QTest>

class tst_PinnedRequest : public QObject {
    Q_OBJECT

private slots:
    void goesToTheAddressUnderItsName_data();
    void goesToTheAddressUnderItsName();
    void redirectsAndCookiesAreTheCallers();
};

void tst_PinnedRequest::goesToTheAddressUnderItsName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sentTo");
    QTest::addColumn<QByteArray>("host");

    QTest::newRow("default port") << "http://res.game.com/a/b.swf?v=1" << "203.0.113.7"
                                  << "http://203.0.113.7/a/b.swf?v=1" << QByteArray("res.game.com");
    QTest::newRow("another port") << "https://res.game.com:8443/x" << "203.0.113.7"
                                  << "https://203.0.113.7:8443/x"
                                  << QByteArray("res.game.com:8443");
    QTest::newRow("v6 address") << "http://res.game.com:81/x" << "2001:db8::7"
                                << "http://[2001:db8::7]:81/x" << QByteArray("res.game.com:81");
    QTest::newRow("v6 name") << "http://[::1]:81/x" << "::1" << "http://[::1]:81/x"
                             << QByteArray("[::1]:81");
    QTest::newRow("user info dropped") << "http://player:secret@res.game.com/x#top"
                                       << "203.0.113.7" << "http://203.0.113.7/x"
                                       << QByteArray("res.game.com");
}

void tst_PinnedRequest::goesToTheAddressUnderItsName()
{
    QFETCH(QString, url);
    QFETCH(QString, address);
    QFETCH(QString, sentTo);
    QFETCH(QByteArray, host);

    const QNetworkRequest request = flash::PinnedRequest(QUrl(url), QHostAddress(address));
    QCOMPARE(request.url().toString(), sentTo);
    QCOMPARE(request.rawHeader("Host"), host);
    QCOMPARE(request.peerVerifyName(), QUrl(url).host());
}

void tst_PinnedRequest::redirectsAndCookiesAreTheCallers()
{
    const QNetworkRequest request = flash::PinnedRequest(
        QUrl(QStringLiteral("http://res.game.com/")), QHostAddress(QStringLiteral("203.0.113.7")));
    QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
             int(QNetworkRequest::ManualRedirectPolicy));
    QCOMPARE(request.attribute(QNetworkRequest::CookieLoadControlAttribute).toInt(),
             int(QNetworkRequest::Manual));
    QCOMPARE(request.attribute(QNetworkRequest::CookieSaveControlAttribute).toInt(),
             int(QNetworkRequest::Manual));
}

QTEST_APPLESS_MAIN(tst_PinnedRequest)
#include "tst_pinnedrequest.moc"
