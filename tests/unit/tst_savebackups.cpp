#include "bytetree.h"
#include "fulldisk.h"
#include "saves/savebackups.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

namespace {

const QDateTime kTaken(QDate(2024, 1, 31), QTime(23, 59, 58, 120));

saves::SaveBackupContent Content(const QString& value)
{
    return {{{QStringLiteral("127.0.0.1/flash/orvane.swf/vesk_demo"), value}},
            {{QStringLiteral("#SharedObjects/K2X9/127.0.0.1/orvane.swf/vesk_demo.sol"),
              value.toUtf8()}}};
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// A save below more folders than a path of the system's limit can name: "dd/" 1,500 times.
constexpr int kDeepLevels = 1500;
const QByteArray kDeepStart = "#SharedObjects/RND123/deep";
const QString kDeepSave = QFile::decodeName(kDeepStart + QByteArray("/dd").repeated(kDeepLevels) +
                                            "/127.0.0.1/deepsave.sol");

// The deep save's bytes below root, or "(missing)".
QByteArray ReadDeepSave(const QString& root)
{
    return ReadInDeepChain(QFile::encodeName(root + u'/') + kDeepStart, kDeepLevels, "dd",
                           "127.0.0.1/deepsave.sol");
}

} // namespace

class tst_SaveBackups : public QObject {
    Q_OBJECT

private slots:
    void aBackupComesBackAsItWasWritten();
    void theNewestTenAreKept();
    void aBackupThatCannotBeWrittenLeavesNothing();
    void flashPlayerSavesAreTheHostFoldersSolFiles();
    void savesBelowAnyPathLengthAreBackedUpAndRestored();
    void aBackupOnAFullDiskFailsAndTheEarlierOneStays();
    void aRestoreChangesAllFilesOrNone();
};

void tst_SaveBackups::aBackupComesBackAsItWasWritten()
{
    QTemporaryDir account;
    const QString backups = saves::SaveBackupsFolder(account.path());
    QCOMPARE(backups, account.path() + QStringLiteral("/save-backups"));
    QString error;
    const std::optional<QString> folder =
        saves::WriteSaveBackup(backups, Content(QStringLiteral("AL8A")), kTaken, &error);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(*folder, backups + QStringLiteral("/20240131-235958-120"));

    const QList<saves::SaveBackup> listed = saves::ListSaveBackups(backups);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].taken, kTaken);
    QCOMPARE(listed[0].saveCount, 2);
    const std::optional<saves::SaveBackupContent> read = saves::ReadSaveBackup(*folder);
    QVERIFY(read);
    QCOMPARE(read->storage, Content(QStringLiteral("AL8A")).storage);
    QCOMPARE(read->flashPlayerFiles, Content(QStringLiteral("AL8A")).flashPlayerFiles);

    // The Flash Player's files go back to their places.
    QTemporaryDir flashPlayer;
    platform::FileReplacement replacement;
    QVERIFY(saves::RestoreFlashPlayerFiles(flashPlayer.path(), read->flashPlayerFiles, replacement,
                                           &error));
    QFile restored(flashPlayer.filePath(read->flashPlayerFiles.firstKey()));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), QByteArray("AL8A"));
}

void tst_SaveBackups::theNewestTenAreKept()
{
    QTemporaryDir account;
    const QString backups = saves::SaveBackupsFolder(account.path());
    // A folder of the player's own in there is not a backup and stays.
    QVERIFY(QDir().mkpath(backups + QStringLiteral("/notes")));
    QString error;
    for (int i = 0; i < 12; ++i) {
        QVERIFY(saves::WriteSaveBackup(backups, Content(QString::number(i)), kTaken.addSecs(60 * i),
                                       &error));
    }
    // Two in the same millisecond are both kept.
    QVERIFY(saves::WriteSaveBackup(backups, Content(QStringLiteral("same")),
                                   kTaken.addSecs(60 * 11), &error));

    const QList<saves::SaveBackup> listed = saves::ListSaveBackups(backups);
    QCOMPARE(listed.size(), saves::kKeptSaveBackups);
    QCOMPARE(saves::ReadSaveBackup(listed[0].folder)->storage.first(), QStringLiteral("same"));
    QCOMPARE(listed[0].folder, backups + QStringLiteral("/20240201-001058-120-2"));
    QCOMPARE(saves::ReadSaveBackup(listed[1].folder)->storage.first(), QStringLiteral("11"));
    QCOMPARE(saves::ReadSaveBackup(listed.last().folder)->storage.first(), QStringLiteral("3"));
    for (qsizetype i = 1; i < listed.size(); ++i)
        QVERIFY(listed[i - 1].taken >= listed[i].taken);
    QCOMPARE(Entries(backups).size(), saves::kKeptSaveBackups + 1);
    QVERIFY(Entries(backups).contains(QStringLiteral("notes")));
}

void tst_SaveBackups::aBackupThatCannotBeWrittenLeavesNothing()
{
    QTemporaryDir account;
    // A file where the backups folder should be.
    ByteTree tree(QFile::encodeName(account.path()));
    tree.File("save-backups");
    QVERIFY(tree.Ok());
    QString error;
    QVERIFY(!saves::WriteSaveBackup(saves::SaveBackupsFolder(account.path()),
                                    Content(QStringLiteral("x")), kTaken, &error));
    QVERIFY(!error.isEmpty());

    // A Flash Player file whose folder cannot be made (a file of the backup is in the way) fails the
    // backup half-way; the half-written folder goes.
    QTemporaryDir other;
    const QString backups = saves::SaveBackupsFolder(other.path());
    saves::SaveBackupContent content = Content(QStringLiteral("x"));
    content.flashPlayerFiles.insert(QStringLiteral("a.sol"), "x");
    content.flashPlayerFiles.insert(QStringLiteral("a.sol/inside.sol"), "x");
    error.clear();
    QVERIFY(!saves::WriteSaveBackup(backups, content, kTaken, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(Entries(backups), QStringList());
    QCOMPARE(saves::ListSaveBackups(backups).size(), 0);
}

void tst_SaveBackups::flashPlayerSavesAreTheHostFoldersSolFiles()
{
    QTemporaryDir root;
    ByteTree data(QFile::encodeName(root.path()));
    data.File("#SharedObjects/K2X9/127.0.0.1/game.swf/save.sol");
    data.File("#SharedObjects/K2X9/127.0.0.1/game.swf/notes.txt");
    data.File("macromedia.com/support/flashplayer/sys/#CDN.127.0.0.1/settings.sol");
    data.File("#SharedObjects/K2X9/127.0.0.10/other.sol");
    data.File("#SharedObjects/K2X9/other.example/127.0.0.1.sol");
    // A link named like the host leads out of the data folder; its files are not the host's.
    QTemporaryDir outside;
    ByteTree elsewhere(QFile::encodeName(outside.path()));
    elsewhere.File("127.0.0.1/linked.sol");
    data.Link("#SharedObjects/127.0.0.1", elsewhere.Path("127.0.0.1"));
    QVERIFY(data.Ok() && elsewhere.Ok());

    const QMap<QString, QByteArray> saves =
        saves::FlashPlayerSaves(root.path(), QStringLiteral("127.0.0.1"));
    QCOMPARE(saves.keys(),
             QStringList({QStringLiteral("#SharedObjects/K2X9/127.0.0.1/game.swf/save.sol"),
                          QStringLiteral("macromedia.com/support/flashplayer/sys/#CDN.127.0.0.1/"
                                         "settings.sol")}));
    QCOMPARE(saves::FlashPlayerSaves(root.path() + QStringLiteral("/missing"),
                                     QStringLiteral("127.0.0.1")),
             (QMap<QString, QByteArray>()));
}

void tst_SaveBackups::savesBelowAnyPathLengthAreBackedUpAndRestored()
{
    QTemporaryDir root;
    ByteTree data(QFile::encodeName(root.path()));
    data.Folder(kDeepStart);
    QVERIFY(data.Ok());
    const int bottom = OpenDeepChain(data.Path(kDeepStart), kDeepLevels, "dd", true);
    QVERIFY(bottom >= 0);
    const bool made = mkdirat(bottom, "127.0.0.1", 0755) == 0 &&
                      MakeFileAt(bottom, "127.0.0.1/deepsave.sol", "deep bytes");
    close(bottom);
    QVERIFY(made);
    QVERIFY(kDeepSave.size() > PATH_MAX);

    const QMap<QString, QByteArray> saves =
        saves::FlashPlayerSaves(root.path(), QStringLiteral("127.0.0.1"));
    QCOMPARE(saves.keys(), QStringList{kDeepSave});
    QCOMPARE(saves.first(), QByteArray("deep bytes"));

    // The backup holds it at its path, and it comes back there.
    QTemporaryDir account;
    const QString backups = saves::SaveBackupsFolder(account.path());
    QString error;
    const std::optional<QString> folder =
        saves::WriteSaveBackup(backups, {{}, saves}, kTaken, &error);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(saves::ListSaveBackups(backups).size(), 1);
    const std::optional<saves::SaveBackupContent> read = saves::ReadSaveBackup(*folder);
    QVERIFY(read);
    QCOMPARE(read->flashPlayerFiles, saves);
    QTemporaryDir restored;
    platform::FileReplacement replacement;
    QVERIFY2(saves::RestoreFlashPlayerFiles(restored.path(), read->flashPlayerFiles, replacement,
                                            &error),
             qPrintable(error));
    QCOMPARE(ReadDeepSave(restored.path()), QByteArray("deep bytes"));
}

void tst_SaveBackups::aBackupOnAFullDiskFailsAndTheEarlierOneStays()
{
    if (geteuid() != 0)
        QSKIP("a full disk of its own needs the rights to mount");
    FullDisk disk;
    QVERIFY2(disk.Error().isEmpty(), qPrintable(disk.Error()));
    const QString backups = saves::SaveBackupsFolder(disk.Path());
    QString error;
    const std::optional<QString> earlier =
        saves::WriteSaveBackup(backups, Content(QStringLiteral("earlier")), kTaken, &error);
    QVERIFY2(earlier, qPrintable(error));
    QVERIFY(disk.Fill());

    for (const auto& content : {Content(QStringLiteral("later")),
                                saves::SaveBackupContent{{}, {{QStringLiteral("a/b.sol"), "x"}}}}) {
        error.clear();
        QVERIFY(!saves::WriteSaveBackup(backups, content, kTaken.addSecs(60), &error));
        QVERIFY(!error.isEmpty());
        // Nothing half-written is left, and the earlier backup is whole and still listed.
        QCOMPARE(Entries(backups), QStringList{QFileInfo(*earlier).fileName()});
        const QList<saves::SaveBackup> listed = saves::ListSaveBackups(backups);
        QCOMPARE(listed.size(), 1);
        QCOMPARE(saves::ReadSaveBackup(listed[0].folder)->storage,
                 Content(QStringLiteral("earlier")).storage);
    }

    // With room again, backups are written again.
    disk.Free();
    QVERIFY2(saves::WriteSaveBackup(backups, Content(QStringLiteral("later")), kTaken.addSecs(60),
                                    &error),
             qPrintable(error));
    QCOMPARE(saves::ListSaveBackups(backups).size(), 2);
}

void tst_SaveBackups::aRestoreChangesAllFilesOrNone()
{
    QTemporaryDir root;
    ByteTree data(QFile::encodeName(root.path()));
    data.File("#SharedObjects/K2X9/127.0.0.1/a.sol");
    data.Folder("#SharedObjects/K2X9/127.0.0.1/taken.sol");
    QVERIFY(data.Ok());
    const auto listing = [&] {
        const QMap<QString, QByteArray> files =
            saves::FlashPlayerSaves(root.path(), QStringLiteral("127.0.0.1"));
        QStringList entries;
        for (auto file = files.begin(); file != files.end(); ++file)
            entries << file.key() + u'=' + QString::fromLatin1(file.value());
        return entries + Entries(root.filePath(QStringLiteral("#SharedObjects/K2X9/127.0.0.1")));
    };
    const QStringList before = listing();
    QCOMPARE(before, QStringList({QStringLiteral("#SharedObjects/K2X9/127.0.0.1/a.sol=data"),
                                  QStringLiteral("a.sol"), QStringLiteral("taken.sol")}));
    QMap<QString, QByteArray> files = {{QStringLiteral("#SharedObjects/K2X9/127.0.0.1/a.sol"), "new"},
                                       {QStringLiteral("#SharedObjects/K2X9/127.0.0.1/b/c.sol"), "new"}};
    QString error;

    // Undone after the files went in, as when the local storage refuses its part.
    {
        platform::FileReplacement replacement;
        QVERIFY2(saves::RestoreFlashPlayerFiles(root.path(), files, replacement, &error),
                 qPrintable(error));
        QCOMPARE(listing().first(), QStringLiteral("#SharedObjects/K2X9/127.0.0.1/a.sol=new"));
        replacement.Undo();
    }
    // The folder made for the new file stays, empty.
    const QStringList undone = {QStringLiteral("#SharedObjects/K2X9/127.0.0.1/a.sol=data"),
                                QStringLiteral("a.sol"), QStringLiteral("b"),
                                QStringLiteral("taken.sol")};
    QCOMPARE(listing(), undone);

    // One file that cannot go in place (a folder holds its name) leaves the others as they were.
    files.insert(QStringLiteral("#SharedObjects/K2X9/127.0.0.1/taken.sol"), "new");
    {
        platform::FileReplacement replacement;
        QVERIFY(!saves::RestoreFlashPlayerFiles(root.path(), files, replacement, &error));
        QVERIFY(!error.isEmpty());
    }
    QCOMPARE(listing(), undone);

    // Kept, the files stay, and nothing of the replacement is left beside them.
    files.remove(QStringLiteral("#SharedObjects/K2X9/127.0.0.1/taken.sol"));
    {
        platform::FileReplacement replacement;
        QVERIFY(saves::RestoreFlashPlayerFiles(root.path(), files, replacement, &error));
        replacement.Keep();
    }
    QCOMPARE(listing(), QStringList({QStringLiteral("#SharedObjects/K2X9/127.0.0.1/a.sol=new"),
                                     QStringLiteral("#SharedObjects/K2X9/127.0.0.1/b/c.sol=new"),
                                     QStringLiteral("a.sol"), QStringLiteral("b"),
                                     QStringLiteral("taken.sol")}));
}

QTEST_APPLESS_MAIN(tst_SaveBackups)
#include "tst_savebackups.moc"
