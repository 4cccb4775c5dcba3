/*
 * Checks the address getters in two ways: a data-driven test compares the built-in page addresses
 * by host and path, and a second test sets environment variables and expects the getters to follow
 * them. The getters must read the environment anew at each call, because the second test changes
 * it while running and unsets its variables at the end.
 */
#include "base/addresssettings.h"

#include <QTest>
#include <QUrl>

using Getter = QString (*)();
// QTest columns go through the meta-type system, so the function pointer type is declared to it.
Q_DECLARE_METATYPE(Getter)

class tst_AddressSettings : public QObject {
    Q_OBJECT

private slots:
    void defaultsPointAtTheDemoPlatform_data();
    void defaultsPointAtTheDemoPlatform();
    void environmentOverrides();
};

void tst_AddressSettings::defaultsPointAtTheDemoPlatform_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("pathAndQuery");

    // The cast pins the value to the column's type, which a row must match exactly.
    QTest::newRow("landing") << Getter(&base::LandingPageUrl) << "/lander/wex";
    QTest::newRow("official") << Getter(&base::OfficialSiteUrl) << "/";
    QTest::newRow("recharge") << Getter(&base::RechargePageUrl) << "/pay/?gid=83";
    QTest::newRow("service") << Getter(&base::CustomerServiceUrl) << "/services/gamekf";
    QTest::newRow("forum") << Getter(&base::ForumUrl) << "/forum.php?mod=forumdisplay&fid=358";
}

void tst_AddressSettings::defaultsPointAtTheDemoPlatform()
{
    QFETCH(Getter, getter);
    QFETCH(QString, pathAndQuery);

    const QUrl url(getter());
    QCOMPARE(url.host(), QStringLiteral("localhost"));
    // With scheme and authority removed, only path and query are left to compare, so a default may
    // use any port.
    QCOMPARE(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority), pathAndQuery);
    // The demo's movie lies on its resource host, another port of the platform's site.
    QCOMPARE(base::ResourceHost(), QStringLiteral("localhost"));
}

void tst_AddressSettings::environmentOverrides()
{
    qputenv("VESK_FORUM_URL", "https://forum.example/");
    qputenv("VESK_RESOURCE_HOST", "res.example");
    QCOMPARE(base::ForumUrl(), QStringLiteral("https://forum.example/"));
    QCOMPARE(base::ResourceHost(), QStringLiteral("res.example"));

    // An empty variable is no override.
    qputenv("VESK_FORUM_URL", "");
    QVERIFY(base::ForumUrl().endsWith(QStringLiteral("/forum.php?mod=forumdisplay&fid=358")));
    qunsetenv("VESK_FORUM_URL");
    qunsetenv("VESK_RESOURCE_HOST");
}

QTEST_GUILESS_MAIN(tst_AddressSettings)
#include "tst_addresssettings.moc"
