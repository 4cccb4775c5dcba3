// Which address space an address lies in, at the edges of each range, and which spaces a page
// of each space may reach.
#include "flash/addressreach.h"
#include "flash/addressspace.h"

#include <QTest>

using flash::AddressSpace;

// The three functions under test are called directly on numeric addresses or URLs. Where the
// machine's own addresses matter, the tests pass a made-up list, so those results do not depend on
// the network of the computer running them.
class tst_AddressSpace : public QObject {
    Q_OBJECT

private slots:
    void placesAddresses_data();
    void placesAddresses();
    void theMachinesOwnAddressesAreLoopback();
    void judgesAPageByWhatItsAddressSays_data();
    void judgesAPageByWhatItsAddressSays();
    void reachesOwnOrMorePublicSpaces_data();
    void reachesOwnOrMorePublicSpaces();
};

void tst_AddressSpace::placesAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<AddressSpace>("space");

    const struct {
        const char* address;
        AddressSpace space;
    } rows[] = {
        {"127.0.0.1", AddressSpace::Loopback},
        {"127.255.255.255", AddressSpace::Loopback},
        {"126.255.255.255", AddressSpace::Public},
        {"128.0.0.0", AddressSpace::Public},
        {"::1", AddressSpace::Loopback},
        {"::ffff:127.0.0.1", AddressSpace::Loopback},
        {"0.0.0.0", AddressSpace::Loopback},
        {"0.255.255.255", AddressSpace::Loopback},
        {"::ffff:0.0.0.0", AddressSpace::Loopback},
        {"1.0.0.0", AddressSpace::Public},
        {"9.255.255.255", AddressSpace::Public},
        {"10.0.0.0", AddressSpace::Private},
        {"10.255.255.255", AddressSpace::Private},
        {"11.0.0.0", AddressSpace::Public},
        {"100.63.255.255", AddressSpace::Public},
        {"100.64.0.0", AddressSpace::Private},
        {"100.127.255.255", AddressSpace::Private},
        {"100.128.0.0", AddressSpace::Public},
        {"169.253.255.255", AddressSpace::Public},
        {"169.254.0.1", AddressSpace::Private},
        {"169.255.0.0", AddressSpace::Public},
        {"172.15.255.255", AddressSpace::Public},
        {"172.16.0.0", AddressSpace::Private},
        {"172.31.255.255", AddressSpace::Private},
        {"172.32.0.0", AddressSpace::Public},
        {"192.167.255.255", AddressSpace::Public},
        {"192.168.0.0", AddressSpace::Private},
        {"192.168.255.255", AddressSpace::Private},
        {"192.169.0.0", AddressSpace::Public},
        {"8.8.8.8", AddressSpace::Public},
        {"::", AddressSpace::Loopback},
        {"::2", AddressSpace::Public},
        {"fbff:ffff::1", AddressSpace::Public},
        {"fc00::", AddressSpace::Private},
        {"fdff:ffff::1", AddressSpace::Private},
        {"fe80::1", AddressSpace::Private},
        {"febf:ffff::1", AddressSpace::Private},
        {"fec0::1", AddressSpace::Public},
        {"2001:db8::1", AddressSpace::Public},
        {"::ffff:10.0.0.1", AddressSpace::Private},
        {"::ffff:192.168.1.1", AddressSpace::Private},
        {"::ffff:8.8.8.8", AddressSpace::Public},
    };
    // The address doubles as the row name, so a failure shows which one was misplaced; keep the
    // addresses unique for that reason.
    for (const auto& row : rows)
        QTest::newRow(row.address) << QString::fromLatin1(row.address) << row.space;
}

void tst_AddressSpace::placesAddresses()
{
    QFETCH(QString, address);
    QFETCH(AddressSpace, space);
    // QHostAddress parses numeric text and looks nothing up. Text it cannot parse gives a null
    // address, so a typing mistake in a row would test that instead.
    QCOMPARE(flash::AddressSpaceOf(QHostAddress(address)), space);
}

// An address of one of the machine's interfaces reaches the machine's own services, whatever
// range it lies in; a neighbour in the same range does not.
void tst_AddressSpace::theMachinesOwnAddressesAreLoopback()
{
    // By range alone the first address would be Private and the second Public, so a Loopback
    // result can come only from the list.
    const QList<QHostAddress> machine = {QHostAddress(QStringLiteral("192.168.1.5")),
                                         QHostAddress(QStringLiteral("2001:db8::5"))};
    QCOMPARE(flash::AddressSpaceOf(QHostAddress(QStringLiteral("192.168.1.5")), machine),
             AddressSpace::Loopback);
    // The list holds the plain IPv4 form, and the == of QHostAddress tells it apart from the
    // mapped form. The comparison therefore has to look through the mapping.
    QCOMPARE(flash::AddressSpaceOf(QHostAddress(QStringLiteral("::ffff:192.168.1.5")), machine),
             AddressSpace::Loopback);
    QCOMPARE(flash::AddressSpaceOf(QHostAddress(QStringLiteral("2001:db8::5")), machine),
             AddressSpace::Loopback);
    // One address further on, the list no longer matches and the range decides: Private here,
    // Public for 2001:db8::6 below.
    QCOMPARE(flash::AddressSpaceOf(QHostAddress(QStringLiteral("192.168.1.6")), machine),
             AddressSpace::Private);
    QCOMPARE(flash::AddressSpaceOf(QHostAddress(QStringLiteral("2001:db8::6")), machine),
             AddressSpace::Public);
}

// A name's owner can point it anywhere at any moment: only an address or a name the engine
// never looks up says where a page is.
void tst_AddressSpace::judgesAPageByWhatItsAddressSays_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<AddressSpace>("space");

    QTest::newRow("loopback address") << "http://127.0.0.1:8000" << AddressSpace::Loopback;
    QTest::newRow("this host") << "http://0.0.0.0:8000" << AddressSpace::Loopback;
    QTest::newRow("this host, v6") << "http://[::]:8000" << AddressSpace::Loopback;
    QTest::newRow("the machine's own address") << "http://192.168.1.5" << AddressSpace::Loopback;
    QTest::newRow("a neighbour") << "http://192.168.1.6" << AddressSpace::Private;
    QTest::newRow("public address") << "http://8.8.8.8" << AddressSpace::Public;
    // Localhost and names below it count as Loopback whatever their letter case, since they stand
    // for this machine by definition.
    QTest::newRow("localhost") << "http://localhost:8000" << AddressSpace::Loopback;
    QTest::newRow("a localhost name") << "http://game.LOCALHOST" << AddressSpace::Loopback;
    // Any other name is taken as Public without a lookup, so the page gets the narrowest reach in
    // the table further down.
    QTest::newRow("a name") << "http://attacker.example" << AddressSpace::Public;
    // The ending must be a whole label: this name ends in the same letters but has no dot before
    // them.
    QTest::newRow("a name ending like localhost") << "http://evillocalhost" << AddressSpace::Public;
}

void tst_AddressSpace::judgesAPageByWhatItsAddressSays()
{
    QFETCH(QString, page);
    QFETCH(AddressSpace, space);
    QCOMPARE(flash::PageSpace(QUrl(page), {QHostAddress(QStringLiteral("192.168.1.5"))}), space);
}

void tst_AddressSpace::reachesOwnOrMorePublicSpaces_data()
{
    QTest::addColumn<AddressSpace>("page");
    QTest::addColumn<AddressSpace>("target");
    // The nine rows are all pairs of the three spaces. Ordered Loopback, Private, Public, a page
    // reaches its own space and those after it, so exactly three pairs are refused: Private to
    // Loopback, Public to Loopback and Public to Private.
    QTest::addColumn<bool>("reaches");

    QTest::newRow("loopback page, loopback")
        << AddressSpace::Loopback << AddressSpace::Loopback << true;
    QTest::newRow("loopback page, private")
        << AddressSpace::Loopback << AddressSpace::Private << true;
    QTest::newRow("loopback page, public")
        << AddressSpace::Loopback << AddressSpace::Public << true;
    QTest::newRow("private page, loopback")
        << AddressSpace::Private << AddressSpace::Loopback << false;
    QTest::newRow("private page, private")
        << AddressSpace::Private << AddressSpace::Private << true;
    QTest::newRow("private page, public") << AddressSpace::Private << AddressSpace::Public << true;
    QTest::newRow("public page, loopback")
        << AddressSpace::Public << AddressSpace::Loopback << false;
    QTest::newRow("public page, private") << AddressSpace::Public << AddressSpace::Private << false;
    QTest::newRow("public page, public") << AddressSpace::Public << AddressSpace::Public << true;
}

void tst_AddressSpace::reachesOwnOrMorePublicSpaces()
{
    QFETCH(AddressSpace, page);
    QFETCH(AddressSpace, target);
    QFETCH(bool, reaches);
    // The page comes first and the target second. Both have the same type, so the compiler would
    // not notice a swap, but every row with two different spaces would then fail.
    QCOMPARE(flash::MayReach(page, target), reaches);
}

// No application object is created here, so a test that needs an event loop would need another
// main macro.
QTEST_APPLESS_MAIN(tst_AddressSpace)
#include "tst_addressspace.moc"
