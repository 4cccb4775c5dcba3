#pragma once

#include "platform/filereplacement.h"
#include "saves/flashsaves.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace saves {

// The automatic backups of the game's saves, taken before a clean-up deletes them. Each is a
// folder of the backups folder named by the time it was taken ("20240131-235959-123"), made
// under another name and renamed once whole, so a backup that is listed is complete. It holds
// saves.json, the local-storage saves by key with their stored text as they were, and below
// flashplayer/ the Flash Player's .sol files at their paths under its data folder.

inline constexpr int kKeptSaveBackups = 10;
// Larger files are no saves: the players keep a SharedObject to a few hundred kilobytes.
inline constexpr qint64 kLargestSaveFile = 16 * 1024 * 1024;

struct SaveBackupContent {
    StoredSaves storage;
    // Path under the Flash Player's data folder → the file's bytes.
    QMap<QString, QByteArray> flashPlayerFiles;

    bool IsEmpty() const { return storage.isEmpty() && flashPlayerFiles.isEmpty(); }
    int SaveCount() const { return int(storage.size() + flashPlayerFiles.size()); }
};

struct SaveBackup {
    QString folder;
    QDateTime taken;
    int saveCount = 0;
};

// "<account data folder>/save-backups".
QString SaveBackupsFolder(const QString& accountDataFolder);

// Whether a file of the Flash Player's data folder is a save: its name ends in ".sol".
bool IsFlashPlayerSave(const QByteArray& fileName);

// The .sol files inside the data folder's folders whose names stand for host (NamesHost), at
// any depth and any path length, as DeleteHostFolders finds them; links are not followed. A
// file that cannot be read, or is larger than kLargestSaveFile, is left out and logged.
QMap<QString, QByteArray> FlashPlayerSaves(const QString& flashDataFolder, const QString& host);

// Writes content as a new backup taken at taken, then removes the oldest backups beyond
// kKeptSaveBackups. Each file is written whole under another name first, and the backup is
// read back and compared before it counts. The new backup's folder, or nothing (with error
// set) when it could not be written whole; nothing is left behind then, and earlier backups
// stay as they were.
std::optional<QString> WriteSaveBackup(const QString& backupsFolder,
                                       const SaveBackupContent& content, const QDateTime& taken,
                                       QString* error);

// The complete backups, newest first.
QList<SaveBackup> ListSaveBackups(const QString& backupsFolder);

// A backup's saves; nothing when its files cannot be read.
std::optional<SaveBackupContent> ReadSaveBackup(const QString& backupFolder);

// Puts the Flash Player's files of a backup back at their places under the data folder, all
// of them or none, through replacement, which can still undo them. False (with error set, and
// nothing changed) when one cannot be written.
bool RestoreFlashPlayerFiles(const QString& flashDataFolder, const QMap<QString, QByteArray>& files,
                             platform::FileReplacement& replacement, QString* error);

} // namespace saves
