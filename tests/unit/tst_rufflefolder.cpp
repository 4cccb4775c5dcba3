// Where the client looks for the Flash emulator: an override wins, then the build tree's
// folder beside the executable, then the folder the install rules fill, found from the
// installed executable's folder whatever the prefix.
#include "flash/flashfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_RuffleFolder : public QObject {
    Q_OBJECT

private slots:
    void choosesInOrder_data();
    void choosesInOrder();
};

void tst_RuffleFolder::choosesInOrder_data()
{
    QTest::addColumn<QString>("overridden");
    QTest::addColumn<QStringList>("folders"); // made below the prefix before looking
    QTest::addColumn<QString>("chosen");      // below the prefix, unless absolute

    const QString beside = QStringLiteral(VESK_INSTALL_BINDIR "/ruffle");
    const QString installed = QStringLiteral(VESK_RUFFLE_INSTALL_DIR);
    QTest::newRow("installed") << QString() << QStringList{installed} << installed;
    QTest::newRow("build tree before installed")
        << QString() << QStringList{beside, installed} << beside;
    QTest::newRow("override before both")
        << "/elsewhere/ruffle" << QStringList{beside, installed} << "/elsewhere/ruffle";
    QTest::newRow("override that does not exist")
        << "/nowhere" << QStringList{} << "/nowhere";
    // The warning then names the folder a player's installation would have.
    QTest::newRow("none") << QString() << QStringList{} << installed;
}

void tst_RuffleFolder::choosesInOrder()
{
    QFETCH(QString, overridden);
    QFETCH(QStringList, folders);
    QFETCH(QString, chosen);

    const QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    QVERIFY(root.mkpath(QStringLiteral(VESK_INSTALL_BINDIR)));
    for (const QString& folder : folders)
        QVERIFY(root.mkpath(folder));
    const QString expected = QDir::isAbsolutePath(chosen) ? chosen : root.filePath(chosen);

    QCOMPARE(flash::FindRuffleFolder(overridden,
                                       root.filePath(QStringLiteral(VESK_INSTALL_BINDIR))),
             expected);
}

QTEST_GUILESS_MAIN(tst_RuffleFolder)
#include "tst_rufflefolder.moc"
