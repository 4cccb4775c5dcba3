/*
 * Collects the Flash Player's saves of a host, keeps them with the local-storage saves in backup
 * folders named by time, and puts the files back on request. Writing goes through an unfinished
 * folder that is filled, read back with ReadSaveBackup, renamed and only then followed by the
 * removal of old backups. ReadSaveBackup therefore decides both whether a new backup counts and
 * whether an existing one is listed. Files written below a folder, for a backup or a restore, are
 * first staged in a FileReplacement and then committed together.
 */
#include "saves/savebackups.h"

#include "platform/treeremoval.h"
#include "platform/wholefiles.h"
#include "saves/hostfolders.h"
#include "saves/saveslog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>

namespace saves {

using platform::ChildPath;
using platform::Create;
using platform::OpenFolder;

namespace {

// Fixed-width fields from year down to millisecond make the order of names the order of time for
// backups of different milliseconds. Sorting and the removal of old backups rely on this, so a new
// format must keep it and kBackupName must match it.
const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
const QByteArray kStorageFile = "saves.json";
const QByteArray kFlashPlayerFolder = "flashplayer";
// kBackupName is anchored at its end, so a folder with this suffix is neither listed nor counted
// among the kept backups.
const QString kUnfinishedSuffix = QStringLiteral(".unfinished");
// The local storage of one origin holds some megabytes at most; its saves as JSON stay below.
constexpr qint64 kLargestStorageFile = 64 * 1024 * 1024;

// A backup folder's name: the time, and a number when two were taken in one millisecond.
const QRegularExpression kBackupName(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}(-\\d+)?$"));

QStringList BackupNamesOldestFirst(const QString& backupsFolder)
{
    QStringList names =
        QDir(backupsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Other folders the player may have put here are dropped, so RemoveOldBackups cannot delete
    // them.
    names.removeIf([](const QString& name) { return !kBackupName.match(name).hasMatch(); });
    return names;
}

// "a/b/c.sol" → "a/b", "c.sol".
std::pair<QByteArray, QByteArray> SplitPath(const QByteArray& path)
{
    // Without a slash the index is -1: the folder part is empty and mid(0) gives the whole path as
    // the name.
    const qsizetype slash = path.lastIndexOf('/');
    return {slash < 0 ? QByteArray() : path.left(slash), path.mid(slash + 1)};
}

// Writes each file whole at its path below base, making its folders, ready to be put in place
// by replacement; false (with error set) at the first that cannot be written.
bool StageFilesBelow(const OpenFolder& base, const QMap<QString, QByteArray>& files,
                     platform::FileReplacement& replacement, QString* error)
{
    for (auto file = files.begin(); file != files.end(); ++file) {
        const auto [folderPath, name] = SplitPath(QFile::encodeName(file.key()));
        OpenFolder folder = base.Below(folderPath, Create::Yes);
        QString reason;
        if (!folder.IsOpen() ||
            !replacement.Stage(std::move(folder), name, file.value(), &reason)) {
            *error = QStringLiteral("cannot write %1: %2")
                         .arg(file.key(), reason.isEmpty() ? QStringLiteral("no folder") : reason);
            // Files staged before this one are left to the caller: RestoreFlashPlayerFiles undoes
            // them, and WriteSaveBackup deletes the whole unfinished folder.
            return false;
        }
    }
    return true;
}

QByteArray StorageJson(const StoredSaves& storage)
{
    QJsonObject saves;
    for (auto save = storage.begin(); save != storage.end(); ++save)
        saves.insert(save.key(), save.value());
    return QJsonDocument(saves).toJson();
}

bool WriteContent(const QString& folderPath, const SaveBackupContent& content, QString* error)
{
    const OpenFolder folder = OpenFolder::AtPath(QFile::encodeName(folderPath), Create::No);
    QString reason;
    // The storage file is written even when there are no local-storage saves, as an empty JSON
    // object, because ReadSaveBackup takes a folder without it for unreadable.
    if (!folder.IsOpen() ||
        platform::WriteWholeFile(folder.Fd(), kStorageFile, StorageJson(content.storage),
                                 platform::Overwrite::No,
                                 &reason) != platform::WriteOutcome::Written) {
        *error = QStringLiteral("cannot write %1 in %2: %3")
                     .arg(QString::fromLatin1(kStorageFile), folderPath, reason);
        return false;
    }
    // No flashplayer folder is made for an empty set; ReadSaveBackup reads its absence as no
    // files.
    if (content.flashPlayerFiles.isEmpty())
        return true;
    platform::FileReplacement files;
    return StageFilesBelow(folder.Below(kFlashPlayerFolder, Create::Yes), content.flashPlayerFiles,
                           files, error) &&
           files.Commit(error);
}

// Writes the content into folder and reads it back: a backup counts once it holds what it
// was given.
bool WriteCheckedContent(const QString& folder, const SaveBackupContent& content, QString* error)
{
    if (!WriteContent(folder, content, error))
        return false;
    // Both maps must match in keys and values, so a missing, extra or altered file fails the
    // backup. A file over the reading limit fails it too, since ReadSaveBackup then gives nothing.
    const std::optional<SaveBackupContent> written = ReadSaveBackup(folder);
    if (written && written->storage == content.storage &&
        written->flashPlayerFiles == content.flashPlayerFiles)
        return true;
    *error = QStringLiteral("%1 does not read back as written").arg(folder);
    return false;
}

QString FreeBackupName(const QString& backupsFolder, const QDateTime& taken)
{
    const QString name = taken.toString(kTimeFormat);
    QString candidate = name;
    // The unfinished name is tested too, since a folder left by an interrupted run would make the
    // later mkdir fail. If "20240131-235959-123" is in use, "20240131-235959-123-2" is tried next,
    // then "-3".
    for (int n = 2; QFileInfo::exists(backupsFolder + u'/' + candidate) ||
                    QFileInfo::exists(backupsFolder + u'/' + candidate + kUnfinishedSuffix);
         ++n)
        candidate = name + u'-' + QString::number(n);
    return candidate;
}

void RemoveOldBackups(const QString& backupsFolder)
{
    const QStringList names = BackupNamesOldestFirst(backupsFolder);
    // With 12 names and 10 to keep, i = 0 and 1 pass the test and i = 2 gives 12 < 12, so the two
    // oldest go. Folders are counted by name alone, including those that ListSaveBackups leaves
    // out as unreadable.
    for (qsizetype i = 0; i + kKeptSaveBackups < names.size(); ++i)
        platform::TreeRemoval(lcSaves()).DeleteFolderTree(
            QFile::encodeName(backupsFolder + u'/' + names[i]));
}

// The file is opened by name in the open folder; path only tells the log which file failed.
std::optional<QByteArray> ReadBackupFile(int folderFd, const QByteArray& name, qint64 limit,
                                         const QByteArray& path)
{
    QString error;
    std::optional<QByteArray> bytes =
        platform::ReadRegularFile(folderFd, name, limit, platform::Follow::No, &error);
    if (!bytes)
        qCWarning(lcSaves).noquote() << "Cannot read" << QFile::decodeName(path) << ':' << error;
    return bytes;
}

std::optional<StoredSaves> ReadStorageFile(const OpenFolder& backup, const QString& backupFolder)
{
    const std::optional<QByteArray> bytes = ReadBackupFile(
        backup.Fd(), kStorageFile, kLargestStorageFile, QFile::encodeName(backupFolder));
    // A file that could not be read becomes empty bytes, which do not parse to an object, so it
    // ends in the same return as malformed JSON.
    const QJsonDocument storage = QJsonDocument::fromJson(bytes.value_or(QByteArray()));
    if (!storage.isObject())
        return std::nullopt;
    StoredSaves saves;
    const QJsonObject values = storage.object();
    for (auto save = values.begin(); save != values.end(); ++save)
        saves.insert(save.key(), save.value().toString());
    return saves;
}

} // namespace

bool IsFlashPlayerSave(const QByteArray& fileName)
{
    // Lower-casing first lets "SAVE.SOL" count as well.
    return fileName.toLower().endsWith(".sol");
}

QString SaveBackupsFolder(const QString& accountDataFolder)
{
    return accountDataFolder + QStringLiteral("/save-backups");
}

QMap<QString, QByteArray> FlashPlayerSaves(const QString& flashDataFolder, const QString& host)
{
    QMap<QString, QByteArray> saves;
    const QByteArray root = QFile::encodeName(flashDataFolder);
    ForEachHostEntry(root, host,
                     [&](OpenFolder& parent, const char* name, platform::EntryKind kind,
                         const QByteArray& relative) {
                         // ForEachHostEntry reports matching links too; their targets may lie
                         // outside the data folder, so they are not backed up.
                         if (kind != platform::EntryKind::Folder)
                             return;
                         OpenFolder hostFolder(parent.Fd(), name, platform::Follow::No);
                         ForEachFileBelow(
                             hostFolder, relative,
                             [&](OpenFolder& folder, const char* fileName, platform::EntryKind,
                                 const QByteArray& path) {
                                 // A folder inside a host's folder may name the host again; its
                                 // files are in.
                                 if (!IsFlashPlayerSave(fileName) ||
                                     saves.contains(QFile::decodeName(path)))
                                     return;
                                 // One that cannot be read is not in the backup, and so the
                                 // clean-up keeps it.
                                 if (const std::optional<QByteArray> bytes =
                                         ReadBackupFile(folder.Fd(), fileName, kLargestSaveFile,
                                                        ChildPath(root, path.constData())))
                                     saves.insert(QFile::decodeName(path), *bytes);
                             });
                     });
    return saves;
}

std::optional<QString> WriteSaveBackup(const QString& backupsFolder,
                                       const SaveBackupContent& content, const QDateTime& taken,
                                       QString* error)
{
    if (!QDir().mkpath(backupsFolder)) {
        *error = QStringLiteral("cannot make %1").arg(backupsFolder);
        return std::nullopt;
    }
    const QString name = FreeBackupName(backupsFolder, taken);
    const QString unfinished = backupsFolder + u'/' + name + kUnfinishedSuffix;
    const QString folder = backupsFolder + u'/' + name;
    // mkdir fails when the folder exists, so the content of two backups cannot mix in one folder.
    if (!QDir().mkdir(unfinished)) {
        *error = QStringLiteral("cannot make %1").arg(unfinished);
        return std::nullopt;
    }
    // The rename comes last and gives the folder a name that kBackupName accepts; done earlier, it
    // would let a half-written backup be listed.
    if (!WriteCheckedContent(unfinished, content, error) || !QDir().rename(unfinished, folder)) {
        // An empty error here is taken to mean that the rename failed. Callers should pass error
        // in empty, as text from an earlier call would hide that message.
        if (error->isEmpty())
            *error = QStringLiteral("cannot rename %1").arg(unfinished);
        platform::TreeRemoval(lcSaves()).DeleteFolderTree(QFile::encodeName(unfinished));
        return std::nullopt;
    }
    // Old backups go only after the new one is in place, so a failed attempt costs none of them.
    RemoveOldBackups(backupsFolder);
    return folder;
}

QList<SaveBackup> ListSaveBackups(const QString& backupsFolder)
{
    QList<SaveBackup> backups;
    const QStringList names = BackupNamesOldestFirst(backupsFolder);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QString folder = backupsFolder + u'/' + *name;
        // Each backup is read in full, files included, to leave out those that cannot be restored
        // and to count the saves.
        const std::optional<SaveBackupContent> content = ReadSaveBackup(folder);
        if (!content)
            continue;
        // The format has 19 characters, so for "20240131-235959-123-2" the cut drops "-2", which
        // fromString would not parse.
        backups.append({folder, QDateTime::fromString(name->left(kTimeFormat.size()), kTimeFormat),
                        content->SaveCount()});
    }
    return backups;
}

std::optional<SaveBackupContent> ReadSaveBackup(const QString& backupFolder)
{
    const OpenFolder backup = OpenFolder::AtPath(QFile::encodeName(backupFolder), Create::No);
    if (!backup.IsOpen())
        return std::nullopt;
    std::optional<StoredSaves> storage = ReadStorageFile(backup, backupFolder);
    if (!storage)
        return std::nullopt;
    SaveBackupContent content{*storage, {}};
    OpenFolder flashPlayer = backup.Below(kFlashPlayerFolder, Create::No);
    // Only a folder that does not exist means a backup without Flash Player files; any other
    // failure to open it makes the backup unreadable. The test reads errno from the opening above,
    // so no call that may change it should come between them.
    if (!flashPlayer.IsOpen())
        return errno == ENOENT ? std::optional(content) : std::nullopt;
    bool whole = true;
    const QByteArray flashPlayerPath = QFile::encodeName(backupFolder) + '/' + kFlashPlayerFolder;
    ForEachFileBelow(
        flashPlayer, {},
        [&](OpenFolder& folder, const char* name, platform::EntryKind, const QByteArray& path) {
            const std::optional<QByteArray> bytes = ReadBackupFile(
                folder.Fd(), name, kLargestSaveFile, ChildPath(flashPlayerPath, path.constData()));
            // The walk goes on after a failure, so each unreadable file is logged, but one is
            // enough to reject the backup. The empty bytes inserted for it do not reach the
            // caller.
            whole = whole && bytes;
            content.flashPlayerFiles.insert(QFile::decodeName(path), bytes.value_or(QByteArray()));
        });
    return whole ? std::optional(content) : std::nullopt;
}

bool RestoreFlashPlayerFiles(const QString& flashDataFolder, const QMap<QString, QByteArray>& files,
                             platform::FileReplacement& replacement, QString* error)
{
    // The data folder is made when missing, so a restore also works where the Flash Player has not
    // stored anything yet.
    const OpenFolder root = OpenFolder::AtPath(QFile::encodeName(flashDataFolder), Create::Yes);
    if (!root.IsOpen()) {
        *error = QStringLiteral("cannot make %1").arg(flashDataFolder);
        return false;
    }
    // Nothing is committed until every file has been staged. The replacement belongs to the
    // caller, who can still undo the committed files when a later step fails, such as writing the
    // local-storage saves.
    if (StageFilesBelow(root, files, replacement, error))
        return replacement.Commit(error);
    replacement.Undo();
    return false;
}

} // namespace saves
