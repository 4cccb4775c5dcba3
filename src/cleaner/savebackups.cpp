#include "cleaner/savebackups.h"

#include "cleaner/hostmatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace cleaner {

namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
const QString kStorageFile = QStringLiteral("saves.json");
const QString kFlashPlayerFolder = QStringLiteral("flashplayer");
const QString kUnfinishedSuffix = QStringLiteral(".unfinished");

// A backup folder's name: the time, and a number when two were taken in one millisecond.
const QRegularExpression kBackupName(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}(-\\d+)?$"));

QStringList BackupNamesOldestFirst(const QString& backupsFolder)
{
    QStringList names = QDir(backupsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([](const QString& name) { return !kBackupName.match(name).hasMatch(); });
    return names;
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

bool WriteContent(const QString& folder, const SaveBackupContent& content, QString* error)
{
    QJsonObject storage;
    for (auto save = content.storage.begin(); save != content.storage.end(); ++save)
        storage.insert(save.key(), save.value());
    if (!WriteFile(folder + u'/' + kStorageFile, QJsonDocument(storage).toJson(), error))
        return false;
    for (auto file = content.flashPlayerFiles.begin(); file != content.flashPlayerFiles.end();
         ++file) {
        if (!WriteFile(folder + u'/' + kFlashPlayerFolder + u'/' + file.key(), file.value(), error))
            return false;
    }
    return true;
}

QString FreeBackupName(const QString& backupsFolder, const QDateTime& taken)
{
    const QString name = taken.toString(kTimeFormat);
    QString candidate = name;
    for (int n = 2; QFileInfo::exists(backupsFolder + u'/' + candidate) ||
                    QFileInfo::exists(backupsFolder + u'/' + candidate + kUnfinishedSuffix);
         ++n)
        candidate = name + u'-' + QString::number(n);
    return candidate;
}

void RemoveOldBackups(const QString& backupsFolder)
{
    const QStringList names = BackupNamesOldestFirst(backupsFolder);
    for (qsizetype i = 0; i + kKeptSaveBackups < names.size(); ++i)
        QDir(backupsFolder + u'/' + names[i]).removeRecursively();
}

} // namespace

QString SaveBackupsFolder(const QString& accountDataFolder)
{
    return accountDataFolder + QStringLiteral("/save-backups");
}

QMap<QString, QByteArray> FlashPlayerSaves(const QString& flashDataFolder, const QString& host)
{
    QMap<QString, QByteArray> saves;
    const QDir root(flashDataFolder);
    QDirIterator folders(flashDataFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                              QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString folder = folders.next();
        if (!NamesHost(folders.fileName(), host))
            continue;
        QDirIterator files(folder, {QStringLiteral("*.sol")},
                           QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A folder inside a host's folder may name the host again; its files are in.
            const QString relative = root.relativeFilePath(file.fileName());
            if (!saves.contains(relative) && file.open(QIODevice::ReadOnly))
                saves.insert(relative, file.readAll());
        }
    }
    return saves;
}

std::optional<QString> WriteSaveBackup(const QString& backupsFolder, const SaveBackupContent& content,
                                       const QDateTime& taken, QString* error)
{
    if (!QDir().mkpath(backupsFolder)) {
        *error = QStringLiteral("cannot make %1").arg(backupsFolder);
        return std::nullopt;
    }
    const QString name = FreeBackupName(backupsFolder, taken);
    const QString unfinished = backupsFolder + u'/' + name + kUnfinishedSuffix;
    const QString folder = backupsFolder + u'/' + name;
    if (!QDir().mkdir(unfinished)) {
        *error = QStringLiteral("cannot make %1").arg(unfinished);
        return std::nullopt;
    }
    if (!WriteContent(unfinished, content, error) || !QDir().rename(unfinished, folder)) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot rename %1").arg(unfinished);
        QDir(unfinished).removeRecursively();
        return std::nullopt;
    }
    RemoveOldBackups(backupsFolder);
    return folder;
}

QList<SaveBackup> ListSaveBackups(const QString& backupsFolder)
{
    QList<SaveBackup> backups;
    const QStringList names = BackupNamesOldestFirst(backupsFolder);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QString folder = backupsFolder + u'/' + *name;
        const std::optional<SaveBackupContent> content = ReadSaveBackup(folder);
        if (!content)
            continue;
        backups.append({folder, QDateTime::fromString(name->left(kTimeFormat.size()), kTimeFormat),
                        content->SaveCount()});
    }
    return backups;
}

std::optional<SaveBackupContent> ReadSaveBackup(const QString& backupFolder)
{
    QFile storageFile(backupFolder + u'/' + kStorageFile);
    if (!storageFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument storage = QJsonDocument::fromJson(storageFile.readAll());
    if (!storage.isObject())
        return std::nullopt;
    SaveBackupContent content;
    const QJsonObject saves = storage.object();
    for (auto save = saves.begin(); save != saves.end(); ++save)
        content.storage.insert(save.key(), save.value().toString());
    const QString flashPlayer = backupFolder + u'/' + kFlashPlayerFolder;
    QDirIterator files(flashPlayer, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        content.flashPlayerFiles.insert(QDir(flashPlayer).relativeFilePath(file.fileName()),
                                        file.readAll());
    }
    return content;
}

bool RestoreFlashPlayerFiles(const QString& flashDataFolder, const QMap<QString, QByteArray>& files,
                             QString* error)
{
    for (auto file = files.begin(); file != files.end(); ++file) {
        if (!WriteFile(flashDataFolder + u'/' + file.key(), file.value(), error))
            return false;
    }
    return true;
}

} // namespace cleaner
