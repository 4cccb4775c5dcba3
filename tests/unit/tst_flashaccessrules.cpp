// Which requests and sockets a movie gets from the policy files of the host it reaches: the
// master's grants and meta-policy, folder policies, the secure rule, request headers.
#include "flash/flashaccessrules.h"

#include <QTest>

namespace {

const QByteArray kPolicyType = "text/x-cross-domain-policy";

std::optional<flash::CrossDomainPolicy> Parsed(const QByteArray& entries)
{
    if (entries.isNull())
        return std::nullopt;
    return flash::ParseCrossDomainPolicy("<cross-domain-policy>" + entries +
                                         "</cross-domain-policy>");
}

QList<QUrl> Urls(const QStringList& addresses)
{
    QList<QUrl> urls;
    for (const QString& address : addresses)
        urls << QUrl(address);
    return urls;
}

QByteArray SiteControl(const char* metaPolicy)
{
    return QByteArray("<site-control permitted-cross-domain-policies=\"") + metaPolicy + "\"/>";
}

// A master policy of target's host; null entries: none was read.
flash::FetchedPolicy MasterOf(const QString& target, const QByteArray& entries)
{
    return {QUrl(target).resolved(QUrl(QStringLiteral("/crossdomain.xml"))), kPolicyType,
            Parsed(entries)};
}

} // namespace

class tst_FlashAccessRules : public QObject {
    Q_OBJECT

private slots:
    void decidesByTheMaster_data();
    void decidesByTheMaster();
    void decidesByFolderPolicies_data();
    void decidesByFolderPolicies();
    void decidesRequestHeaders_data();
    void decidesRequestHeaders();
    void listsPolicyFiles_data();
    void listsPolicyFiles();
    void decidesSockets_data();
    void decidesSockets();
    void offersTheGrantedPorts_data();
    void offersTheGrantedPorts();
};

void tst_FlashAccessRules::decidesByTheMaster_data()
{
    QTest::addColumn<QStringList>("movies");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("master"); // the master's entries; null: none was read
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("rule"); // words the rule given must contain

    const QStringList movie = {"http://game.example.com/swf/main.swf"};
    const QString data = "http://res.example.net/data/level1.xml";
    const QString secureData = "https://res.example.net/data/level1.xml";
    const QByteArray anyone = "<allow-access-from domain=\"*\"/>";
    const QByteArray gameHosts = "<allow-access-from domain=\"*.example.com\"/>";

    QTest::newRow("same origin, no policy")
        << movie << "http://game.example.com/api/state" << QByteArray() << true << "same host";
    QTest::newRow("same origin, default port written")
        << movie << "http://GAME.example.com:80/api/state" << QByteArray() << true << "same host";
    QTest::newRow("same origin despite meta-policy none")
        << movie << "http://game.example.com/api/state" << SiteControl("none") + anyone << true
        << "same host";
    QTest::newRow("same host, other port")
        << movie << "http://game.example.com:8080/api" << QByteArray() << false
        << "no policy grants game.example.com";
    QTest::newRow("same host, https") << movie << "https://game.example.com/api" << QByteArray()
                                      << false << "no policy grants game.example.com";
    QTest::newRow("no master") << movie << data << QByteArray() << false
                               << "no policy grants game.example.com";
    QTest::newRow("permissive master")
        << movie << data << anyone << true << "granted by http://res.example.net/crossdomain.xml";
    QTest::newRow("master-only lets the master grant")
        << movie << data << SiteControl("master-only") + anyone << true << "granted by";
    QTest::newRow("meta-policy none refuses its own grants")
        << movie << data << SiteControl("none") + anyone << false << "meta-policy none";
    QTest::newRow("wildcard, the domain itself")
        << QStringList{"http://example.com/main.swf"} << data << gameHosts << true << "granted by";
    QTest::newRow("wildcard, a deeper subdomain") << QStringList{"http://a.b.example.com/main.swf"}
                                                  << data << gameHosts << true << "granted by";
    QTest::newRow("wildcard, a name ending alike")
        << QStringList{"http://badexample.com/main.swf"} << data << gameHosts << false
        << "no policy grants badexample.com";
    QTest::newRow("wildcard, the domain inside another")
        << QStringList{"http://example.com.evil.net/main.swf"} << data << gameHosts << false
        << "no policy grants example.com.evil.net";
    QTest::newRow("exact host in another case")
        << movie << data << QByteArray("<allow-access-from domain=\"GAME.Example.Com\"/>") << true
        << "granted by";
    QTest::newRow("address of the movie")
        << QStringList{"http://192.168.1.20:8000/main.swf"} << data
        << QByteArray("<allow-access-from domain=\"192.168.1.20\"/>") << true << "granted by";
    QTest::newRow("secure by default, http movie")
        << movie << secureData << anyone << false << "secure policy refuses an http movie";
    QTest::newRow("secure false, http movie")
        << movie << secureData << QByteArray("<allow-access-from domain=\"*\" secure=\"false\"/>")
        << true << "granted by https://res.example.net/crossdomain.xml";
    QTest::newRow("secure by default, https movie")
        << QStringList{"https://game.example.com/main.swf"} << secureData << anyone << true
        << "granted by";
    QTest::newRow("one of the movies granted")
        << QStringList{"http://evil.example/main.swf", "http://game.example.com/main.swf"} << data
        << gameHosts << true << "granted by";
    QTest::newRow("no movie") << QStringList{} << data << anyone << false << "";
    QTest::newRow("not a web address") << movie << "ftp://res.example.net/data/level1.xml" << anyone
                                       << false << "not an http or https address";
}

void tst_FlashAccessRules::decidesByTheMaster()
{
    QFETCH(QStringList, movies);
    QFETCH(QString, target);
    QFETCH(QByteArray, master);
    QFETCH(bool, allowed);
    QFETCH(QString, rule);

    const flash::AccessDecision decision =
        flash::DecideDataAccess(Urls(movies), QUrl(target), MasterOf(target, master), {}, {});
    QCOMPARE(decision.allowed, allowed);
    QVERIFY2(decision.rule.contains(rule), qPrintable(decision.rule));
}

void tst_FlashAccessRules::decidesByFolderPolicies_data()
{
    QTest::addColumn<QByteArray>("master"); // no grants of its own; null: none was read
    QTest::addColumn<QString>("policy");    // where the granting policy file was read
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("allowed");

    const QString folderPolicy = "http://res.example.net/a/b/crossdomain.xml";
    const QByteArray all = SiteControl("all");

    QTest::newRow("the folder itself")
        << all << folderPolicy << kPolicyType << "http://res.example.net/a/b/x.xml" << true;
    QTest::newRow("below the folder")
        << all << folderPolicy << kPolicyType << "http://res.example.net/a/b/c/d/x.xml" << true;
    QTest::newRow("a sibling folder")
        << all << folderPolicy << kPolicyType << "http://res.example.net/a/c/x.xml" << false;
    QTest::newRow("a folder starting alike")
        << all << folderPolicy << kPolicyType << "http://res.example.net/a/bc/x.xml" << false;
    QTest::newRow("the folder above")
        << all << folderPolicy << kPolicyType << "http://res.example.net/a/x.xml" << false;
    QTest::newRow("dot segments out of the folder")
        << all << folderPolicy << kPolicyType << "http://res.example.net/a/b/../c/x.xml" << false;
    QTest::newRow("an escaped slash is no folder")
        << all << folderPolicy << kPolicyType << "http://res.example.net/a%2Fb/x.xml" << false;
    QTest::newRow("a policy of another host")
        << all << "http://cdn.example.net/a/b/crossdomain.xml" << kPolicyType
        << "http://res.example.net/a/b/x.xml" << false;
    QTest::newRow("a policy of another port")
        << all << "http://res.example.net:8080/a/b/crossdomain.xml" << kPolicyType
        << "http://res.example.net/a/b/x.xml" << false;
    QTest::newRow("a policy file of another name")
        << all << "http://res.example.net/a/policy.xml" << kPolicyType
        << "http://res.example.net/a/b/x.xml" << true;
    QTest::newRow("by-content-type, served as a policy")
        << SiteControl("by-content-type") << folderPolicy << kPolicyType
        << "http://res.example.net/a/b/x.xml" << true;
    QTest::newRow("by-content-type, served as xml")
        << SiteControl("by-content-type") << folderPolicy << QByteArray("text/xml")
        << "http://res.example.net/a/b/x.xml" << false;
    QTest::newRow("master-only") << SiteControl("master-only") << folderPolicy << kPolicyType
                                 << "http://res.example.net/a/b/x.xml" << false;
    QTest::newRow("by-ftp-filename") << SiteControl("by-ftp-filename") << folderPolicy
                                     << kPolicyType << "http://res.example.net/a/b/x.xml" << false;
    QTest::newRow("none") << SiteControl("none") << folderPolicy << kPolicyType
                          << "http://res.example.net/a/b/x.xml" << false;
    QTest::newRow("unspecified") << QByteArray("") << folderPolicy << kPolicyType
                                 << "http://res.example.net/a/b/x.xml" << false;
    QTest::newRow("no master") << QByteArray() << folderPolicy << kPolicyType
                               << "http://res.example.net/a/b/x.xml" << false;
}

void tst_FlashAccessRules::decidesByFolderPolicies()
{
    QFETCH(QByteArray, master);
    QFETCH(QString, policy);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, target);
    QFETCH(bool, allowed);

    const flash::FetchedPolicy granting = {QUrl(policy), contentType,
                                           Parsed("<allow-access-from domain=\"*.example.com\"/>")};
    const flash::AccessDecision decision =
        flash::DecideDataAccess({QUrl("http://game.example.com/main.swf")}, QUrl(target),
                                MasterOf(target, master), {granting}, {});
    QVERIFY2(decision.allowed == allowed, qPrintable(decision.rule));
    if (allowed)
        QCOMPARE(decision.rule, "granted by " + policy);
}

void tst_FlashAccessRules::decidesRequestHeaders_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QByteArray>("master");
    QTest::addColumn<QByteArray>("folder"); // entries of the policy of /api/; null: none
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("rule");

    const QString movie = "http://game.example.com/main.swf";
    const QByteArray access = "<allow-access-from domain=\"*.example.com\" secure=\"false\"/>";
    const auto headers = [](const char* names, const char* extra = "") {
        return QByteArray("<allow-http-request-headers-from domain=\"*.example.com\" headers=\"") +
               names + "\" " + extra + "/>";
    };

    QTest::newRow("no headers") << movie << access << QByteArray() << QStringList{} << true
                                << "granted by";
    QTest::newRow("listed, in another case")
        << movie << access + headers("X-Game-Token", "secure=\"false\"") << QByteArray()
        << QStringList{"x-game-token"} << true << "granted by";
    QTest::newRow("a prefix") << movie << access + headers("SOAP*", "secure=\"false\"")
                              << QByteArray() << QStringList{"SOAPAction"} << true << "granted by";
    QTest::newRow("shorter than the prefix")
        << movie << access + headers("SOAP*", "secure=\"false\"") << QByteArray()
        << QStringList{"SOA"} << false << "header SOA";
    QTest::newRow("every header") << movie << access + headers("*", "secure=\"false\"")
                                  << QByteArray() << QStringList{"X-A", "Authorization"} << true
                                  << "granted by";
    QTest::newRow("one of two not listed")
        << movie << access + headers("X-A", "secure=\"false\"") << QByteArray()
        << QStringList{"X-A", "X-B"} << false << "no policy grants header X-B to game.example.com";
    QTest::newRow("listed for another domain")
        << movie
        << access + "<allow-http-request-headers-from domain=\"other.example\" headers=\"*\" "
                    "secure=\"false\"/>"
        << QByteArray() << QStringList{"X-A"} << false << "header X-A";
    QTest::newRow("headers without access")
        << movie << headers("*", "secure=\"false\"") << QByteArray() << QStringList{"X-A"} << false
        << "no policy grants game.example.com";
    QTest::newRow("secure header grant, http movie")
        << movie << access + headers("*") << QByteArray() << QStringList{"X-A"} << false
        << "header X-A";
    QTest::newRow("secure header grant, https movie")
        << "https://game.example.com/main.swf" << access + headers("*") << QByteArray()
        << QStringList{"X-A"} << true << "granted by";
    QTest::newRow("own origin sends any header")
        << "https://api.example.net/main.swf" << QByteArray() << QByteArray() << QStringList{"X-A"}
        << true << "same host";
    QTest::newRow("granted by the folder policy that grants access")
        << movie << SiteControl("all") << access + headers("X-A", "secure=\"false\"")
        << QStringList{"X-A"} << true << "granted by https://api.example.net/api/crossdomain.xml";
    QTest::newRow("listed where access is not granted")
        << movie << SiteControl("all") + headers("X-A", "secure=\"false\"") << access
        << QStringList{"X-A"} << false << "header X-A";
    QTest::newRow("listed in a folder policy that does not count")
        << movie << SiteControl("master-only") + access << headers("*", "secure=\"false\"")
        << QStringList{"X-A"} << false << "header X-A";
}

void tst_FlashAccessRules::decidesRequestHeaders()
{
    QFETCH(QString, movie);
    QFETCH(QByteArray, master);
    QFETCH(QByteArray, folder);
    QFETCH(QStringList, headers);
    QFETCH(bool, allowed);
    QFETCH(QString, rule);

    const QString target = "https://api.example.net/api/score";
    const flash::FetchedPolicy folderPolicy = {QUrl("https://api.example.net/api/crossdomain.xml"),
                                               kPolicyType, Parsed(folder)};
    const flash::AccessDecision decision = flash::DecideDataAccess(
        {QUrl(movie)}, QUrl(target), MasterOf(target, master), {folderPolicy}, headers);
    QCOMPARE(decision.allowed, allowed);
    QVERIFY2(decision.rule.contains(rule), qPrintable(decision.rule));
}

void tst_FlashAccessRules::listsPolicyFiles_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("deep, from the root down")
        << "http://res.example.net/a/b/level.xml?v=3#top"
        << QStringList{"http://res.example.net/crossdomain.xml",
                       "http://res.example.net/a/crossdomain.xml",
                       "http://res.example.net/a/b/crossdomain.xml"};
    QTest::newRow("deeper than the bound")
        << "http://res.example.net/a/b/c/d/e/f/level.xml"
        << QStringList{"http://res.example.net/crossdomain.xml",
                       "http://res.example.net/a/crossdomain.xml",
                       "http://res.example.net/a/b/crossdomain.xml",
                       "http://res.example.net/a/b/c/crossdomain.xml",
                       "http://res.example.net/a/b/c/d/crossdomain.xml"};
    QTest::newRow("a folder") << "https://res.example.net:8443/a/"
                              << QStringList{"https://res.example.net:8443/crossdomain.xml",
                                             "https://res.example.net:8443/a/crossdomain.xml"};
    QTest::newRow("a file at the root") << "http://res.example.net/level.xml"
                                        << QStringList{"http://res.example.net/crossdomain.xml"};
    QTest::newRow("no path") << "http://res.example.net"
                             << QStringList{"http://res.example.net/crossdomain.xml"};
    QTest::newRow("dot segments resolved")
        << "http://res.example.net/a/b/../c/level.xml"
        << QStringList{"http://res.example.net/crossdomain.xml",
                       "http://res.example.net/a/crossdomain.xml",
                       "http://res.example.net/a/c/crossdomain.xml"};
    QTest::newRow("escaped slash kept")
        << "http://res.example.net/a%2Fb/level.xml"
        << QStringList{"http://res.example.net/crossdomain.xml",
                       "http://res.example.net/a%2Fb/crossdomain.xml"};
    QTest::newRow("user info dropped") << "http://player:secret@res.example.net/a/level.xml"
                                       << QStringList{"http://res.example.net/crossdomain.xml",
                                                      "http://res.example.net/a/crossdomain.xml"};
    QTest::newRow("not a web address") << "ftp://res.example.net/a/level.xml" << QStringList{};
}

void tst_FlashAccessRules::listsPolicyFiles()
{
    QFETCH(QString, target);
    QFETCH(QStringList, files);

    QStringList listed;
    for (const QUrl& file : flash::PolicyFilesFor(QUrl(target)))
        listed << file.toString(QUrl::FullyEncoded);
    QCOMPARE(listed, files);
}

void tst_FlashAccessRules::decidesSockets_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("master");     // what port 843 answered; null: nothing
    QTest::addColumn<QByteArray>("targetPort"); // what the port itself answered; null: nothing
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("rule");

    const QString host = "chat.example.net";
    const QByteArray noGrants = "";

    QTest::newRow("843 grants every port")
        << host << 5000 << QByteArray("<allow-access-from domain=\"*\" to-ports=\"*\"/>")
        << QByteArray() << true << "granted by the socket policy on chat.example.net:843";
    QTest::newRow("843 range, its high end")
        << host << 5010
        << QByteArray("<allow-access-from domain=\"*.example.com\" to-ports=\"843,5000-5010\"/>")
        << QByteArray() << true << "chat.example.net:843";
    QTest::newRow("843 range, just above")
        << host << 5011
        << QByteArray("<allow-access-from domain=\"*.example.com\" to-ports=\"843,5000-5010\"/>")
        << QByteArray() << false << "no socket policy grants chat.example.net:5011";
    QTest::newRow("843 grant without to-ports")
        << host << 5000 << QByteArray("<allow-access-from domain=\"*\"/>") << QByteArray() << false
        << "no socket policy";
    QTest::newRow("843 grant for another domain")
        << host << 5000
        << QByteArray("<allow-access-from domain=\"other.example\" to-ports=\"*\"/>")
        << QByteArray() << false << "no socket policy";
    QTest::newRow("target port without to-ports grants itself")
        << host << 5000 << QByteArray()
        << QByteArray("<allow-access-from domain=\"*.example.com\"/>") << true
        << "granted by the socket policy on chat.example.net:5000";
    QTest::newRow("target port naming other ports")
        << host << 5000 << QByteArray()
        << QByteArray("<allow-access-from domain=\"*\" to-ports=\"6000-6010\"/>") << false
        << "no socket policy";
    QTest::newRow("target port under all")
        << host << 5000 << SiteControl("all") << QByteArray("<allow-access-from domain=\"*\"/>")
        << true << "chat.example.net:5000";
    QTest::newRow("target port under an 843 policy without grants")
        << host << 5000 << noGrants << QByteArray("<allow-access-from domain=\"*\"/>") << true
        << "chat.example.net:5000";
    QTest::newRow("master-only keeps the target port out")
        << host << 5000 << SiteControl("master-only")
        << QByteArray("<allow-access-from domain=\"*\"/>") << false << "master-only";
    QTest::newRow("none refuses the 843 grants too")
        << host << 5000 << SiteControl("none") + "<allow-access-from domain=\"*\" to-ports=\"*\"/>"
        << QByteArray("<allow-access-from domain=\"*\"/>") << false << "meta-policy none";
    QTest::newRow("nothing answered") << host << 5000 << QByteArray() << QByteArray() << false
                                      << "no socket policy grants chat.example.net:5000";
    QTest::newRow("a v6 host") << "2001:db8::5" << 5000 << QByteArray() << QByteArray() << false
                               << "[2001:db8::5]:5000";
}

void tst_FlashAccessRules::decidesSockets()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QByteArray, master);
    QFETCH(QByteArray, targetPort);
    QFETCH(bool, allowed);
    QFETCH(QString, rule);

    const flash::AccessDecision decision =
        flash::DecideSocketAccess({QUrl("http://play.example.com/main.swf")}, host,
                                  static_cast<quint16>(port), Parsed(master), Parsed(targetPort));
    QCOMPARE(decision.allowed, allowed);
    QVERIFY2(decision.rule.contains(rule), qPrintable(decision.rule));
}

void tst_FlashAccessRules::offersTheGrantedPorts_data()
{
    using Ranges = QList<flash::PortRange>;
    QTest::addColumn<QByteArray>("master");
    QTest::addColumn<Ranges>("ports");

    const auto granting = [](const char* ports, const char* more = "") {
        return QByteArray("<allow-access-from domain=\"localhost\" to-ports=\"") + ports +
               "\"/>" + more;
    };
    QTest::newRow("one port") << granting("5000") << Ranges{{5000, 5000}};
    QTest::newRow("list and range, merged")
        << granting("6003, 5000, 6001-6003,5000,6004") << Ranges{{5000, 5000}, {6001, 6004}};
    QTest::newRow("every port") << granting("*") << Ranges{{1, 65535}};
    QTest::newRow("out of range") << granting("0,65535-65537,9-x,7-3") << Ranges{};
    QTest::newRow("another domain")
        << QByteArray("<allow-access-from domain=\"example.com\" to-ports=\"5000\"/>")
        << Ranges{};
    QTest::newRow("no ports named")
        << QByteArray("<allow-access-from domain=\"*\"/>") << Ranges{};
    QTest::newRow("meta-policy none")
        << granting("5000", "<site-control permitted-cross-domain-policies=\"none\"/>")
        << Ranges{};
    QTest::newRow("master-only") << granting(
        "5000", "<site-control permitted-cross-domain-policies=\"master-only\"/>")
                                 << Ranges{{5000, 5000}};
    // Only the target port's own policy can tell, when the movie connects.
    QTest::newRow("no master policy") << QByteArray() << Ranges{{1, 65535}};
}

void tst_FlashAccessRules::offersTheGrantedPorts()
{
    QFETCH(QByteArray, master);
    QFETCH(QList<flash::PortRange>, ports);

    QCOMPARE(flash::OfferablePorts(Parsed(master),
                                   Urls({QStringLiteral("http://localhost:8/g.swf")})),
             ports);
}

QTEST_APPLESS_MAIN(tst_FlashAccessRules)
#include "tst_flashaccessrules.moc"
