#include "saves/hostmatch.h"

#include <QTest>

class tst_HostMatch : public QObject {
    Q_OBJECT

private slots:
    void namesHost_data();
    void namesHost();
};

void tst_HostMatch::namesHost_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("names");

    QTest::newRow("equal") << "127.0.0.1"
                           << "127.0.0.1" << true;
    QTest::newRow("#host") << "#127.0.0.1"
                           << "127.0.0.1" << true;
    QTest::newRow("subdomain") << "cdn.res.example.com"
                               << "res.example.com" << true;
    QTest::newRow("#subdomain") << "#a.b.res.example.com"
                                << "res.example.com" << true;
    QTest::newRow("letter case") << "#CDN.Res.Example.COM"
                                 << "res.EXAMPLE.com" << true;
    QTest::newRow("host0") << "127.0.0.10"
                           << "127.0.0.1" << false;
    QTest::newRow("xhost") << "x127.0.0.1"
                           << "127.0.0.1" << false;
    QTest::newRow("host inside another name") << "evil127.0.0.1.example"
                                              << "127.0.0.1" << false;
    QTest::newRow("subdomain of another site") << "127.0.0.1.example"
                                               << "127.0.0.1" << false;
    QTest::newRow("#xhost") << "#x127.0.0.1"
                            << "127.0.0.1" << false;
    QTest::newRow("only one # is dropped") << "##127.0.0.1"
                                           << "127.0.0.1" << false;
    QTest::newRow("a # inside the name") << "a#127.0.0.1"
                                         << "127.0.0.1" << false;
    QTest::newRow("part of the host") << "example.com"
                                      << "res.example.com" << false;
    QTest::newRow("empty name") << ""
                                << "127.0.0.1" << false;
    QTest::newRow("empty host") << "127.0.0.1"
                                << "" << false;
    QTest::newRow("# and empty host") << "#"
                                      << "" << false;
}

void tst_HostMatch::namesHost()
{
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(bool, names);
    QCOMPARE(saves::NamesHost(name, host), names);
}

QTEST_APPLESS_MAIN(tst_HostMatch)
#include "tst_hostmatch.moc"
