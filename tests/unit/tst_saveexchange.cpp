/*
 * Checks how saves move between the game's store and .sol files on disk. The store maps a key, the
 * movie's path plus the save's name, to the file's bytes in base64. The import rows give
 * PlanImport a store and a list of files and compare the plan it returns; the export tests let
 * ExportSaves write into a temporary folder or a full disk and then read back what is there. Both
 * directions share the fixtures and the key prefix defined first.
 */
#include "fulldisk.h"
#include "saves/saveexport.h"
#include "saves/saveimport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixture that can't be opened gives an empty array, so a caller can test isEmpty() before
// relying on it.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(":/saves/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ends with the slash, so that prefix plus save name, without ".sol", makes a whole key.
const QString kGame = QStringLiteral("127.0.0.1/flash/orvane.swf/");

QString Stored(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// The marker text keeps a file that can't be opened apart from an empty one when a comparison
// fails.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

Q_DECLARE_METATYPE(saves::StoredSaves)
Q_DECLARE_METATYPE(saves::ImportPlan::Outcome)

class tst_SaveExchange : public QObject {
    Q_OBJECT

private slots:
    void importGoesAllOrNothing_data();
    void importGoesAllOrNothing();
    void exportWritesTheStoredBytesAndNeverOverwrites();
    void anExportOnAFullDiskLeavesNoFile();
};

void tst_SaveExchange::importGoesAllOrNothing_data()
{
    using Outcome = saves::ImportPlan::Outcome;
    QTest::addColumn<saves::StoredSaves>("existing");
    QTest::addColumn<QStringList>("fileNames");
    QTest::addColumn<Outcome>("outcome");
    // Written: the keys; refused: the file named.
    QTest::addColumn<QStringList>("expected");

    const QByteArray valid = Fixture("vesk_demo.sol");
    QVERIFY(!valid.isEmpty());
    // Both values are "old", which is not what the fixture encodes to, so a plan that merely
    // carried an existing value over would fail the byte comparison.
    const saves::StoredSaves game = {{kGame + QStringLiteral("vesk_demo"), QStringLiteral("old")},
                                     {kGame + QStringLiteral("options"), QStringLiteral("old")}};
    // Only the replaced key is expected: the plan holds what is to be written, not the untouched
    // "options" save.
    QTest::newRow("same name replaces") << game << QStringList{QStringLiteral("vesk_demo.sol")}
                                        << Outcome::Write
                                        << QStringList{kGame + QStringLiteral("vesk_demo")};
    QTest::newRow("new name goes beside the game's saves")
        << game << QStringList{QStringLiteral("hero.SOL"), QStringLiteral("options.sol")}
        << Outcome::Write
        << QStringList{kGame + QStringLiteral("hero"), kGame + QStringLiteral("options")};
    // Two saves against one: orvane.swf wins although the lobby.swf key sorts first, so picking
    // the first key would fail here.
    saves::StoredSaves twoMovies = game;
    twoMovies.insert(QStringLiteral("127.0.0.1/flash/lobby.swf/a"), QStringLiteral("old"));
    QTest::newRow("the movie most saves belong to")
        << twoMovies << QStringList{QStringLiteral("hero.sol")} << Outcome::Write
        << QStringList{kGame + QStringLiteral("hero")};
    // Without a stored key there is no movie path to build a new key from, hence an outcome of its
    // own.
    QTest::newRow("no saves yet") << saves::StoredSaves()
                                  << QStringList{QStringLiteral("vesk_demo.sol")}
                                  << Outcome::NoSavesYet << QStringList();
    // The broken file stands between two valid ones, so neither those before it nor those after it
    // may slip into the plan.
    QTest::newRow("one invalid file refuses all")
        << game
        << QStringList{QStringLiteral("vesk_demo.sol"), QStringLiteral("broken.sol"),
                       QStringLiteral("hero.sol")}
        << Outcome::Refused << QStringList{QStringLiteral("broken.sol")};
    QTest::newRow("an invalid file is named even without saves")
        << saves::StoredSaves() << QStringList{QStringLiteral("broken.sol")} << Outcome::Refused
        << QStringList{QStringLiteral("broken.sol")};
    // The folder is no part of the key, so both files would become the same vesk_demo key; the
    // second one is named.
    QTest::newRow("two files for one save")
        << game << QStringList{QStringLiteral("a/vesk_demo.sol"), QStringLiteral("b/vesk_demo.sol")}
        << Outcome::Refused << QStringList{QStringLiteral("b/vesk_demo.sol")};
}

void tst_SaveExchange::importGoesAllOrNothing()
{
    QFETCH(saves::StoredSaves, existing);
    QFETCH(QStringList, fileNames);
    QFETCH(saves::ImportPlan::Outcome, outcome);
    QFETCH(QStringList, expected);
    const QByteArray valid = Fixture("vesk_demo.sol");
    QList<saves::ImportedFile> files;
    // A "broken" name gets the valid fixture without its last byte, so the content is wrong by a
    // single byte only.
    for (const QString& name : fileNames)
        files.append({name, name.contains(QStringLiteral("broken")) ? valid.chopped(1) : valid});

    const saves::ImportPlan plan = saves::PlanImport(existing, files);

    QCOMPARE(plan.outcome, outcome);
    if (outcome == saves::ImportPlan::Outcome::Refused) {
        QCOMPARE(plan.refusedFile, expected.first());
        QVERIFY(plan.saves.isEmpty());
        return;
    }
    // For NoSavesYet the expected list is empty, which makes this a check that nothing is planned.
    QCOMPARE(plan.saves.keys(), expected);
    for (const QString& value : plan.saves)
        QCOMPARE(QByteArray::fromBase64(value.toLatin1()), valid);
}

void tst_SaveExchange::exportWritesTheStoredBytesAndNeverOverwrites()
{
    QTemporaryDir folder;
    const QByteArray first = Fixture("vesk_demo_first_start.sol");
    const QByteArray played = Fixture("vesk_demo.sol");
    // The player's own file of that name is there already.
    QFile mine(folder.filePath(QStringLiteral("vesk_demo.sol")));
    QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
    mine.close();
    // Two movies have a save of the same name. With the player's file in place, three files want
    // vesk_demo.sol, so the exports move on to (2) and (3).
    const saves::StoredSaves saves = {{kGame + QStringLiteral("vesk_demo"), Stored(played)},
                                      {QStringLiteral("127.0.0.1/x.swf/vesk_demo"), Stored(first)},
                                      {kGame + QStringLiteral("junk"), QStringLiteral("saved")}};
    QString error;

    const QStringList written = saves::ExportSaves(folder.path(), saves, &error);

    QCOMPARE(error, QString());
    // Not a .sol file: left out.
    QCOMPARE(written, QStringList({folder.filePath(QStringLiteral("vesk_demo (2).sol")),
                                   folder.filePath(QStringLiteral("vesk_demo (3).sol"))}));
    QCOMPARE(ReadFile(folder.filePath(QStringLiteral("vesk_demo.sol"))), QByteArray("mine"));
    QCOMPARE(ReadFile(written[0]), played);
    QCOMPARE(ReadFile(written[1]), first);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("junk.sol"))));

    // A folder that is not there: the export says where it stopped.
    QVERIFY(
        saves::ExportSaves(folder.filePath(QStringLiteral("missing")), saves, &error).isEmpty());
    // The first export left error empty, so this text can only come from the second call.
    QVERIFY(error.startsWith(folder.filePath(QStringLiteral("missing"))));
}

void tst_SaveExchange::anExportOnAFullDiskLeavesNoFile()
{
    if (geteuid() != 0)
        QSKIP("a full disk of its own needs the rights to mount");
    FullDisk disk;
    QVERIFY2(disk.Error().isEmpty(), qPrintable(disk.Error()));
    // Filled before the export, so that ExportSaves meets the lack of space while it writes.
    QVERIFY(disk.Fill());
    const saves::StoredSaves saves = {
        {kGame + QStringLiteral("vesk_demo"), Stored(Fixture("vesk_demo.sol"))}};
    QString error;

    QCOMPARE(saves::ExportSaves(disk.Path(), saves, &error), QStringList());

    QCOMPARE(error, disk.Path() + QStringLiteral("/vesk_demo.sol"));
    // Hidden entries are listed too, so a partial file under a dotted name would also show up
    // beside the filler.
    QCOMPARE(QDir(disk.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral(".filler")});
}

QTEST_APPLESS_MAIN(tst_SaveExchange)
#include "tst_saveexchange.moc"
