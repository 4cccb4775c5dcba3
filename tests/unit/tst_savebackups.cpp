#include "bytetree.h"
#include "cleaner/savebackups.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime kTaken(QDate(2024, 1, 31), QTime(23, 59, 58, 120));

cleaner::SaveBackupContent Content(const QString& value)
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

} // namespace

class tst_SaveBackups : public QObject {
    Q_OBJECT

private slots:
    void aBackupComesBackAsItWasWritten();
    void theNewestTenAreKept();
    void aBackupThatCannotBeWrittenLeavesNothing();
    void flashPlayerSavesAreTheHostFoldersSolFiles();
};

void tst_SaveBackups::aBackupComesBackAsItWasWritten()
{
    QTemporaryDir account;
    const QString backups = cleaner::SaveBackupsFolder(account.path());
    QCOMPARE(backups, account.path() + QStringLiteral("/save-backups"));
    QString error;
    const std::optional<QString> folder =
        cleaner::WriteSaveBackup(backups, Content(QStringLiteral("AL8A")), kTaken, &error);
    QVERIFY2(folder, qPrintable(error));
    QCOMPARE(*folder, backups + QStringLiteral("/20240131-235958-120"));

    const QList<cleaner::SaveBackup> listed = cleaner::ListSaveBackups(backups);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0].taken, kTaken);
    QCOMPARE(listed[0].saveCount, 2);
    const std::optional<cleaner::SaveBackupContent> read = cleaner::ReadSaveBackup(*folder);
    QVERIFY(read);
    QCOMPARE(read->storage, Content(QStringLiteral("AL8A")).storage);
    QCOMPARE(read->flashPlayerFiles, Content(QStringLiteral("AL8A")).flashPlayerFiles);

    // The Flash Player's files go back to their places.
    QTemporaryDir flashPlayer;
    QVERIFY(cleaner::RestoreFlashPlayerFiles(flashPlayer.path(), read->flashPlayerFiles, &error));
    QFile restored(flashPlayer.filePath(read->flashPlayerFiles.firstKey()));
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), QByteArray("AL8A"));
}

void tst_SaveBackups::theNewestTenAreKept()
{
    QTemporaryDir account;
    const QString backups = cleaner::SaveBackupsFolder(account.path());
    // A folder of the player's own in there is not a backup and stays.
    QVERIFY(QDir().mkpath(backups + QStringLiteral("/notes")));
    QString error;
    for (int i = 0; i < 12; ++i) {
        QVERIFY(cleaner::WriteSaveBackup(backups, Content(QString::number(i)),
                                         kTaken.addSecs(60 * i), &error));
    }
    // Two in the same millisecond are both kept.
    QVERIFY(cleaner::WriteSaveBackup(backups, Content(QStringLiteral("same")),
                                     kTaken.addSecs(60 * 11), &error));

    const QList<cleaner::SaveBackup> listed = cleaner::ListSaveBackups(backups);
    QCOMPARE(listed.size(), cleaner::kKeptSaveBackups);
    QCOMPARE(cleaner::ReadSaveBackup(listed[0].folder)->storage.first(), QStringLiteral("same"));
    QCOMPARE(listed[0].folder, backups + QStringLiteral("/20240201-001058-120-2"));
    QCOMPARE(cleaner::ReadSaveBackup(listed[1].folder)->storage.first(), QStringLiteral("11"));
    QCOMPARE(cleaner::ReadSaveBackup(listed.last().folder)->storage.first(), QStringLiteral("3"));
    for (qsizetype i = 1; i < listed.size(); ++i)
        QVERIFY(listed[i - 1].taken >= listed[i].taken);
    QCOMPARE(Entries(backups).size(), cleaner::kKeptSaveBackups + 1);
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
    QVERIFY(!cleaner::WriteSaveBackup(cleaner::SaveBackupsFolder(account.path()),
                                      Content(QStringLiteral("x")), kTaken, &error));
    QVERIFY(!error.isEmpty());

    // A Flash Player file whose folder cannot be made (a file of the backup is in the way) fails the
    // backup half-way; the half-written folder goes.
    QTemporaryDir other;
    const QString backups = cleaner::SaveBackupsFolder(other.path());
    cleaner::SaveBackupContent content = Content(QStringLiteral("x"));
    content.flashPlayerFiles.insert(QStringLiteral("a.sol"), "x");
    content.flashPlayerFiles.insert(QStringLiteral("a.sol/inside.sol"), "x");
    error.clear();
    QVERIFY(!cleaner::WriteSaveBackup(backups, content, kTaken, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(Entries(backups), QStringList());
    QCOMPARE(cleaner::ListSaveBackups(backups).size(), 0);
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
        cleaner::FlashPlayerSaves(root.path(), QStringLiteral("127.0.0.1"));
    QCOMPARE(saves.keys(),
             QStringList({QStringLiteral("#SharedObjects/K2X9/127.0.0.1/game.swf/save.sol"),
                          QStringLiteral("macromedia.com/support/flashplayer/sys/#CDN.127.0.0.1/"
                                         "settings.sol")}));
    QCOMPARE(cleaner::FlashPlayerSaves(root.path() + QStringLiteral("/missing"),
                                       QStringLiteral("127.0.0.1")),
             (QMap<QString, QByteArray>()));
}

QTEST_APPLESS_MAIN(tst_SaveBackups)
#include "tst_savebackups.moc"
