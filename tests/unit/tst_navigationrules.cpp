#include "base/texttable.h"
#include "webhost/navigationrules.h"

#include <QTest>

class tst_NavigationRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FillTextTable(); }
    void gamePage_data();
    void gamePage();
    void server_data();
    void server();
    void titleIsBuiltOnTheStartTitle();
    void newWindow_data();
    void newWindow();
};

void tst_NavigationRules::gamePage_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("isGame");

    QTest::newRow("game page") << "http://127.0.0.1/game.php?serverid=S12&uid=5" << true;
    QTest::newRow("frame below the game folder") << "http://res.host/g/game.php/frame.html" << true;
    QTest::newRow("in an unrelated query") << "http://ads.host/?next=game.php" << true;
    QTest::newRow("letter case counts") << "http://127.0.0.1/Game.PHP" << false;
    QTest::newRow("landing page") << "http://127.0.0.1/lander/wex" << false;
    QTest::newRow("blank") << "about:blank" << false;
}

void tst_NavigationRules::gamePage()
{
    QFETCH(QString, address);
    QFETCH(bool, isGame);
    QCOMPARE(webhost::IsGamePageAddress(address), isGame);
}

void tst_NavigationRules::server_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("server");

    QTest::newRow("S12 then uid") << "http://h/game.php?serverid=S12&uid=5" << true << "12";
    QTest::newRow("every s dropped") << "http://h/game.php?serverid=s1s2" << true << "12";
    QTest::newRow("at the very end") << "http://h/game.php?serverid=" << true << "";
    QTest::newRow("followed by &") << "http://h/game.php?serverid=&uid=5" << true << "";
    QTest::newRow("plain substring") << "http://h/game.php?xserverid=7" << true << "7";
    QTest::newRow("first occurrence") << "http://h/?serverid=3&serverid=4" << true << "3";
    QTest::newRow("other letters kept") << "http://h/?serverid=Sx9Z" << true << "x9Z";
    QTest::newRow("letter case of the key counts") << "http://h/?ServerId=5" << false << "";
    QTest::newRow("no server") << "http://h/lander/wex" << false << "";
}

void tst_NavigationRules::server()
{
    QFETCH(QString, address);
    QFETCH(bool, named);
    QFETCH(QString, server);

    const std::optional<QString> found = webhost::ServerFromAddress(address);
    QCOMPARE(found.has_value(), named);
    if (named)
        QCOMPARE(*found, server);
}

void tst_NavigationRules::titleIsBuiltOnTheStartTitle()
{
    QCOMPARE(webhost::ServerTitle(QStringLiteral("12")), QStringLiteral("KivoOrvane【12】区"));
    QCOMPARE(webhost::ServerTitle(QStringLiteral("3")), QStringLiteral("KivoOrvane【3】区"));
    QCOMPARE(webhost::ServerTitle(QString()), QStringLiteral("KivoOrvane【】区"));
}

void tst_NavigationRules::newWindow_data()
{
    QTest::addColumn<QString>("landing");
    QTest::addColumn<QString>("address");
    QTest::addColumn<webhost::NewWindowDestination>("destination");

    const QString platform = QStringLiteral("http://kivo.test/lander/wex");
    const QString loopback = QStringLiteral("http://127.0.0.1:18650/lander/wex");
    using enum webhost::NewWindowDestination;
    QTest::newRow("landing host") << platform << "http://kivo.test/pay/?gid=83" << Client;
    QTest::newRow("another port of it") << loopback << "http://127.0.0.1:9/forum.php" << Client;
    QTest::newRow("https") << platform << "https://kivo.test/" << Client;
    QTest::newRow("host below it") << platform << "http://s12.kivo.test/" << Client;
    QTest::newRow("letter case") << platform << "http://WWW.Kivo.TEST/" << Client;
    QTest::newRow("full name with its dot") << platform << "http://kivo.test./" << Client;
    QTest::newRow("game page below it")
        << platform << "http://s3.kivo.test/game.php?serverid=S3" << Client;
    QTest::newRow("game page elsewhere")
        << platform << "http://s3.game.test/game.php?serverid=S3" << Desktop;
    QTest::newRow("outside page naming the game in its query")
        << platform << "http://another-host/phish?x=game.php" << Desktop;
    QTest::newRow("outside page naming the game in its fragment")
        << platform << "http://another-host/phish#game.php" << Desktop;
    QTest::newRow("name that only ends alike") << platform << "http://evilkivo.test/" << Desktop;
    QTest::newRow("name that only starts alike")
        << platform << "http://kivo.test.example/" << Desktop;
    QTest::newRow("neighbouring address") << loopback << "http://127.0.0.10/" << Desktop;
    QTest::newRow("other site") << platform << "https://example.org/news?id=1" << Desktop;
    QTest::newRow("blank") << platform << "about:blank" << Nowhere;
    QTest::newRow("empty") << platform << "" << Nowhere;
    QTest::newRow("no host") << platform << "http://" << Nowhere;
    QTest::newRow("script") << platform << "javascript:alert(1)" << Nowhere;
    QTest::newRow("file") << platform << "file:///etc/passwd" << Nowhere;
    QTest::newRow("mail") << platform << "mailto:kf@kivo.test" << Nowhere;
    QTest::newRow("no landing host") << ""
                                     << "http://kivo.test/" << Desktop;
}

void tst_NavigationRules::newWindow()
{
    QFETCH(QString, landing);
    QFETCH(QString, address);
    QFETCH(webhost::NewWindowDestination, destination);
    QCOMPARE(webhost::WhereNewWindowOpens(QUrl(address), QUrl(landing)), destination);
}

QTEST_GUILESS_MAIN(tst_NavigationRules)
#include "tst_navigationrules.moc"
