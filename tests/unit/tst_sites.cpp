// Which addresses are one site, as the engine's cookie rules see them.
#include "flash/sites.h"

#include <QTest>

// Table-driven: Qt Test runs sameSite() once for each row that sameSite_data() adds.
class tst_Sites : public QObject {
    Q_OBJECT

private slots:
    void sameSite_data();
    void sameSite();
};

void tst_Sites::sameSite_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("www and a resource host") << "http://www.game.com" << "http://res.game.com:81/a"
                                             << true;
    QTest::newRow("under a two-part suffix")
        << "http://www.game.co.uk" << "http://res.game.co.uk" << true;
    // co.uk is a public suffix, so the sites are game.co.uk and other.co.uk. Comparing just the
    // last two labels would make both co.uk.
    QTest::newRow("two sites under a two-part suffix")
        << "http://game.co.uk" << "http://other.co.uk" << false;
    QTest::newRow("private suffix") << "https://a.github.io" << "https://b.github.io" << false;
    QTest::newRow("another scheme") << "http://www.game.com" << "https://www.game.com" << false;
    // The text of one host ends with the other, so a match has to stop at a label boundary.
    QTest::newRow("a name ending like another")
        << "http://game.com" << "http://evilgame.com" << false;
    QTest::newRow("letter case") << "http://WWW.Game.com" << "http://res.game.COM" << true;
    QTest::newRow("localhost, two ports") << "http://localhost:1" << "http://localhost:2" << true;
    QTest::newRow("localhost and its address")
        << "http://localhost:1" << "http://127.0.0.1:1" << false;
    QTest::newRow("one address") << "http://127.0.0.1:1" << "http://127.0.0.1:2" << true;
    // Both end in 0.1. An address has no parent domain, so it must match as a whole.
    QTest::newRow("addresses sharing their end")
        << "http://10.0.0.1" << "http://192.168.0.1" << false;
    // Both hosts are empty and therefore equal, yet no host means no site.
    QTest::newRow("no host") << "file:///a" << "file:///b" << false;
}

void tst_Sites::sameSite()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(flash::IsSameSite(QUrl(a), QUrl(b)), same);
}

QTEST_APPLESS_MAIN(tst_Sites)
#include "tst_sites.moc"
