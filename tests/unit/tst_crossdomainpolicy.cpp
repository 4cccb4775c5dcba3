// Reading policy files as servers write them, refusing what is not one, and the domain and
// port matching their grants use.
#include "flash/crossdomainpolicy.h"

#include <QTest>

namespace {

// One line per entry, in document order, so a table row shows the whole reading.
QStringList Describe(const flash::CrossDomainPolicy& policy)
{
    QStringList lines;
    for (const flash::AccessGrant& grant : policy.accessGrants) {
        lines << QStringLiteral("access %1 ports=%2%3")
                     .arg(grant.domain, grant.toPorts,
                          grant.secure ? QString() : QStringLiteral(" insecure"));
    }
    for (const flash::HeaderGrant& grant : policy.headerGrants) {
        lines << QStringLiteral("headers %1 [%2]%3")
                     .arg(grant.domain, grant.headers.join(u'|'),
                          grant.secure ? QString() : QStringLiteral(" insecure"));
    }
    return lines;
}

QByteArray Policy(const QByteArray& entries)
{
    return "<?xml version=\"1.0\"?>\n<cross-domain-policy>\n" + entries +
           "\n</cross-domain-policy>\n";
}

// A valid policy of exactly size bytes, padded with a comment.
QByteArray PolicyOfSize(qsizetype size)
{
    const QByteArray frame = Policy("<allow-access-from domain=\"*\"/><!---->");
    return Policy("<allow-access-from domain=\"*\"/><!--" + QByteArray(size - frame.size(), 'x') +
                  "-->");
}

} // namespace

class tst_CrossDomainPolicy : public QObject {
    Q_OBJECT

private slots:
    void readsGrants_data();
    void readsGrants();
    void readsMetaPolicy_data();
    void readsMetaPolicy();
    void refusesWhatIsNoPolicy_data();
    void refusesWhatIsNoPolicy();
    void matchesDomains_data();
    void matchesDomains();
    void allowsPorts_data();
    void allowsPorts();
};

void tst_CrossDomainPolicy::readsGrants_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("permissive, with the usual prologue")
        << QByteArray("<?xml version=\"1.0\"?>\n"
                      "<!DOCTYPE cross-domain-policy SYSTEM "
                      "\"http://www.example.com/xml/dtds/cross-domain-policy.dtd\">\n"
                      "<cross-domain-policy>\n"
                      "  <site-control permitted-cross-domain-policies=\"all\"/>\n"
                      "  <allow-access-from domain=\"*\" secure=\"false\"/>\n"
                      "  <allow-http-request-headers-from domain=\"*\" headers=\"*\"/>\n"
                      "</cross-domain-policy>\n")
        << QStringList{"access * ports= insecure", "headers * [*]"};
    QTest::newRow("socket policy ending in a NUL")
        << QByteArray("<cross-domain-policy><allow-access-from domain=\"*.example.com\" "
                      "to-ports=\"507,516-523\"/></cross-domain-policy>") +
               '\0'
        << QStringList{"access *.example.com ports=507,516-523"};
    QTest::newRow("several hosts and addresses")
        << Policy("<allow-access-from domain=\"Games.Example.COM\"/>\n"
                  "<allow-access-from domain=\"10.0.0.1\" secure=\"true\"/>\n"
                  "<allow-access-from domain=\" *.cdn.example.net \" secure=\"FALSE\"/>")
        << QStringList{"access Games.Example.COM ports=", "access 10.0.0.1 ports=",
                       "access *.cdn.example.net ports= insecure"};
    QTest::newRow("header names trimmed, empty ones dropped")
        << Policy("<allow-http-request-headers-from domain=\"*.example.com\" "
                  "headers=\"SOAPAction, X-Game-* ,,Authorization \" secure=\"false\"/>")
        << QStringList{"headers *.example.com [SOAPAction|X-Game-*|Authorization] insecure"};
    QTest::newRow("only a literal false lifts secure")
        << Policy("<allow-access-from domain=\"a.example.com\" secure=\"no\"/>")
        << QStringList{"access a.example.com ports="};
    QTest::newRow("grants without a domain grant no one")
        << Policy("<allow-access-from to-ports=\"*\"/><allow-access-from domain=\"\"/>"
                  "<allow-http-request-headers-from headers=\"*\"/>")
        << QStringList{};
    QTest::newRow("comments, unknown and nested elements ignored")
        << Policy("<!-- the game's hosts -->\n<policy-note>\n"
                  "  <allow-access-from domain=\"evil.example\"/>\n</policy-note>\n"
                  "<allow-access-from domain=\"game.example.com\"><note/></allow-access-from>")
        << QStringList{"access game.example.com ports="};
    QTest::newRow("no grants at all") << QByteArray("<cross-domain-policy/>") << QStringList{};
    QTest::newRow("exactly 64 KiB") << PolicyOfSize(64 * 1024) << QStringList{"access * ports="};
}

void tst_CrossDomainPolicy::readsGrants()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, entries);

    const std::optional<flash::CrossDomainPolicy> policy = flash::ParseCrossDomainPolicy(document);
    QVERIFY(policy);
    QCOMPARE(Describe(*policy), entries);
}

void tst_CrossDomainPolicy::readsMetaPolicy_data()
{
    QTest::addColumn<QByteArray>("siteControl");
    QTest::addColumn<flash::MetaPolicy>("metaPolicy");

    QTest::newRow("none") << QByteArray("<site-control permitted-cross-domain-policies=\"none\"/>")
                          << flash::MetaPolicy::None;
    QTest::newRow("master-only")
        << QByteArray("<site-control permitted-cross-domain-policies=\"master-only\"/>")
        << flash::MetaPolicy::MasterOnly;
    QTest::newRow("by-content-type")
        << QByteArray("<site-control permitted-cross-domain-policies=\"by-content-type\"/>")
        << flash::MetaPolicy::ByContentType;
    QTest::newRow("by-ftp-filename")
        << QByteArray("<site-control permitted-cross-domain-policies=\"by-ftp-filename\"/>")
        << flash::MetaPolicy::ByFtpFilename;
    QTest::newRow("all") << QByteArray("<site-control permitted-cross-domain-policies=\"all\"/>")
                         << flash::MetaPolicy::All;
    QTest::newRow("no site-control") << QByteArray() << flash::MetaPolicy::Unspecified;
    QTest::newRow("site-control without a value")
        << QByteArray("<site-control/>") << flash::MetaPolicy::Unspecified;
    QTest::newRow("unknown value reads as none")
        << QByteArray("<site-control permitted-cross-domain-policies=\"master_only\"/>")
        << flash::MetaPolicy::None;
}

void tst_CrossDomainPolicy::readsMetaPolicy()
{
    QFETCH(QByteArray, siteControl);
    QFETCH(flash::MetaPolicy, metaPolicy);

    const std::optional<flash::CrossDomainPolicy> policy =
        flash::ParseCrossDomainPolicy(Policy(siteControl + "<allow-access-from domain=\"*\"/>"));
    QVERIFY(policy);
    QCOMPARE(policy->metaPolicy, metaPolicy);
    QCOMPARE(policy->accessGrants.size(), 1);
}

void tst_CrossDomainPolicy::refusesWhatIsNoPolicy_data()
{
    QTest::addColumn<QByteArray>("document");

    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("a NUL alone") << QByteArray("\0", 1);
    QTest::newRow("plain text") << QByteArray("404 Not Found");
    QTest::newRow("error page") << QByteArray("<!DOCTYPE html><html><body>Not found<br></body>"
                                              "</html>");
    QTest::newRow("another root") << QByteArray(
        "<policy><allow-access-from domain=\"*\"/></policy>");
    QTest::newRow("root in another case") << QByteArray(
        "<Cross-Domain-Policy><allow-access-from domain=\"*\"/></Cross-Domain-Policy>");
    QTest::newRow("unclosed root")
        << QByteArray("<cross-domain-policy><allow-access-from domain=\"*\"/>");
    QTest::newRow("unclosed grant") << QByteArray(
        "<cross-domain-policy><allow-access-from domain=\"*\"></cross-domain-policy>");
    QTest::newRow("content after the root")
        << QByteArray("<cross-domain-policy/><allow-access-from domain=\"*\"/>");
    QTest::newRow("two NULs") << Policy("<allow-access-from domain=\"*\"/>") + QByteArray(2, '\0');
    QTest::newRow("external entity in content")
        << QByteArray("<!DOCTYPE cross-domain-policy [\n"
                      "  <!ENTITY grants SYSTEM \"http://127.0.0.1:9/grants.xml\">\n]>\n"
                      "<cross-domain-policy>&grants;<allow-access-from domain=\"a.example.com\"/>"
                      "</cross-domain-policy>");
    QTest::newRow("external entity in a domain")
        << QByteArray("<!DOCTYPE cross-domain-policy [\n"
                      "  <!ENTITY host SYSTEM \"file:///etc/hostname\">\n]>\n"
                      "<cross-domain-policy><allow-access-from domain=\"&host;\"/>"
                      "</cross-domain-policy>");
    QTest::newRow("internal entity")
        << QByteArray("<!DOCTYPE cross-domain-policy [<!ENTITY any \"*\">]>\n"
                      "<cross-domain-policy><allow-access-from domain=\"&any;\"/>"
                      "</cross-domain-policy>");
    QTest::newRow("70 KiB") << PolicyOfSize(70 * 1024);
    QTest::newRow("one byte over 64 KiB") << PolicyOfSize(64 * 1024 + 1);
}

void tst_CrossDomainPolicy::refusesWhatIsNoPolicy()
{
    QFETCH(QByteArray, document);
    QVERIFY(!flash::ParseCrossDomainPolicy(document));
}

void tst_CrossDomainPolicy::matchesDomains_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("matches");

    QTest::newRow("* and a name") << "*"
                                  << "games.example.com" << true;
    QTest::newRow("* and an address") << "*"
                                      << "10.0.0.1" << true;
    QTest::newRow("* and no host") << "*"
                                   << "" << false;
    QTest::newRow("wildcard, the domain itself") << "*.example.com"
                                                 << "example.com" << true;
    QTest::newRow("wildcard, a subdomain") << "*.example.com"
                                           << "a.example.com" << true;
    QTest::newRow("wildcard, a deeper subdomain") << "*.example.com"
                                                  << "a.b.example.com" << true;
    QTest::newRow("wildcard, other case") << "*.Example.COM"
                                          << "A.example.com" << true;
    QTest::newRow("wildcard, a name ending alike") << "*.example.com"
                                                   << "badexample.com" << false;
    QTest::newRow("wildcard, the domain inside another") << "*.example.com"
                                                         << "example.com.evil.net" << false;
    QTest::newRow("wildcard, the parent") << "*.a.example.com"
                                          << "example.com" << false;
    QTest::newRow("star without a dot is no wildcard") << "*example.com"
                                                       << "badexample.com" << false;
    QTest::newRow("star inside is no wildcard") << "a.*.com"
                                                << "a.example.com" << false;
    QTest::newRow("wildcard of nothing") << "*."
                                         << "example.com." << false;
    QTest::newRow("exact, other case") << "Games.Example.COM"
                                       << "games.example.com" << true;
    QTest::newRow("exact, a subdomain") << "example.com"
                                        << "a.example.com" << false;
    QTest::newRow("address itself") << "10.0.0.1"
                                    << "10.0.0.1" << true;
    QTest::newRow("address, a longer one") << "10.0.0.1"
                                           << "10.0.0.10" << false;
    QTest::newRow("wildcard over addresses") << "*.0.0.1"
                                             << "10.0.0.1" << false;
    QTest::newRow("v6 address itself") << "::1"
                                       << "::1" << true;
    QTest::newRow("empty pattern") << ""
                                   << "example.com" << false;
}

void tst_CrossDomainPolicy::matchesDomains()
{
    QFETCH(QString, pattern);
    QFETCH(QString, host);
    QFETCH(bool, matches);
    QCOMPARE(flash::DomainMatches(pattern, host), matches);
}

void tst_CrossDomainPolicy::allowsPorts_data()
{
    QTest::addColumn<QString>("toPorts");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("allows");

    QTest::newRow("*") << "*" << 5000 << true;
    QTest::newRow("the one port") << "507" << 507 << true;
    QTest::newRow("another port") << "507" << 508 << false;
    QTest::newRow("list, first item") << "507,516-523" << 507 << true;
    QTest::newRow("range, low end") << "507,516-523" << 516 << true;
    QTest::newRow("range, high end") << "507,516-523" << 523 << true;
    QTest::newRow("below the range") << "507,516-523" << 515 << false;
    QTest::newRow("above the range") << "507,516-523" << 524 << false;
    QTest::newRow("spaces around items") << " 507 , 516 - 523 " << 520 << true;
    QTest::newRow("* as an item") << "507,*" << 9000 << true;
    QTest::newRow("reversed range") << "523-516" << 520 << false;
    QTest::newRow("open range") << "1024-" << 2000 << false;
    QTest::newRow("beyond 65535 does not wrap") << "70000" << 70000 - 65536 << false;
    QTest::newRow("not a number") << "http" << 80 << false;
    QTest::newRow("a bad item spoils only itself") << "x,843" << 843 << true;
    QTest::newRow("empty") << "" << 0 << false;
}

void tst_CrossDomainPolicy::allowsPorts()
{
    QFETCH(QString, toPorts);
    QFETCH(int, port);
    QFETCH(bool, allows);
    QCOMPARE(flash::PortsAllow(toPorts, static_cast<quint16>(port)), allows);
}

QTEST_APPLESS_MAIN(tst_CrossDomainPolicy)
#include "tst_crossdomainpolicy.moc"
