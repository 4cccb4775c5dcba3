// A bound shared between the frames' origins: each origin holds at most its share, and the
// origin on top keeps its share whatever the others take.
#include "flash/fairshares.h"

#include <QTest>

using flash::FairShares;
using flash::ShareHold;

class tst_FairShares : public QObject {
    Q_OBJECT

private slots:
    void eachOriginHoldsAtMostItsShare();
    void othersTogetherLeaveTheTopItsShare();
    void withoutATopEveryOneSharesAll();
    void holdsGiveBackWhenTheyGo();
};

void tst_FairShares::eachOriginHoldsAtMostItsShare()
{
    FairShares shares({8, 32});
    QVERIFY(shares.Take(QStringLiteral("http://a"), 8));
    QVERIFY(!shares.Take(QStringLiteral("http://a"), 1));
    QVERIFY(shares.Take(QStringLiteral("http://b"), 8));
    shares.Give(QStringLiteral("http://a"), 3);
    QVERIFY(shares.Take(QStringLiteral("http://a"), 3));
    QCOMPARE(shares.HeldInAll(), 16);
}

// Four ports of one host are four origins: together they still leave the game its share.
void tst_FairShares::othersTogetherLeaveTheTopItsShare()
{
    FairShares shares({8, 32});
    shares.SetTopOrigin(QStringLiteral("http://game"));
    for (const char* origin : {"http://ad:1", "http://ad:2", "http://ad:3"})
        QVERIFY(shares.Take(QString::fromLatin1(origin), 8));
    QVERIFY(!shares.Take(QStringLiteral("http://ad:4"), 1));
    QVERIFY(shares.Take(QStringLiteral("http://game"), 8));
    QCOMPARE(shares.HeldInAll(), 32);
    QVERIFY(!shares.Take(QStringLiteral("http://game"), 1));
}

void tst_FairShares::withoutATopEveryOneSharesAll()
{
    FairShares shares({8, 32});
    for (const char* origin : {"http://a:1", "http://a:2", "http://a:3", "http://a:4"})
        QVERIFY(shares.Take(QString::fromLatin1(origin), 8));
    QVERIFY(!shares.Take(QStringLiteral("http://a:5"), 1));
}

void tst_FairShares::holdsGiveBackWhenTheyGo()
{
    auto shares = std::make_shared<FairShares>(flash::ShareLimits{100, 100});
    {
        ShareHold hold(shares, QStringLiteral("http://a"));
        QVERIFY(hold.Grow(60));
        QVERIFY(!hold.Grow(41));
        QCOMPARE(hold.Held(), 60);
        QCOMPARE(shares->HeldBy(QStringLiteral("http://a")), 60);
    }
    QCOMPARE(shares->HeldInAll(), 0);
    ShareHold hold(shares, QStringLiteral("http://a"));
    QVERIFY(hold.Grow(100));
    hold.Release();
    hold.Release();
    QCOMPARE(shares->HeldInAll(), 0);
}

QTEST_APPLESS_MAIN(tst_FairShares)
#include "tst_fairshares.moc"
