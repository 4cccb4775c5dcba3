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
    QCOMPARE(IsGamePageAddress(address), isGame);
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

    const std::optional<QString> found = ServerFromAddress(address);
    QCOMPARE(found.has_value(), named);
    if (named)
        QCOMPARE(*found, server);
}

void tst_NavigationRules::titleIsBuiltOnTheStartTitle()
{
    TextAppTitle = ServerTitle(QStringLiteral("12"));
    QCOMPARE(TextAppTitle, QStringLiteral("KivoOrvane【12】区"));
    QCOMPARE(ServerTitle(QStringLiteral("3")), QStringLiteral("KivoOrvane【3】区"));
    QCOMPARE(ServerTitle(QString()), QStringLiteral("KivoOrvane【】区"));
}

QTEST_GUILESS_MAIN(tst_NavigationRules)
#include "tst_navigationrules.moc"
