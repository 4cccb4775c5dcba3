#include "cleaner/cacheremoval.h"

#include "cleaner/removalwalks.h"
#include "saves/flashsaves.h"
#include "saves/savebackups.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QWebEngineProfile>

#include <memory>

namespace cleaner {

namespace {

bool IsSameOrBelow(const QString& path, const QString& folder)
{
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanFolder = QDir::cleanPath(folder);
    return cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + u'/');
}

// What the Flash clean-up's steps hand on: the local-storage saves read first, which the
// backup keeps and the last step removes, and the Flash Player's saves the backup holds,
// the only ones the removal may take.
struct FlashClean {
    saves::StoredSaves storage;
    QSet<QString> backedUpFiles;
};

CleanupStep ReadStorageSaves(QWebEngineProfile* profile, const saves::FlashSavesPlace& place,
                             std::shared_ptr<FlashClean> clean)
{
    return {CleanupStep::RunsOn::UiThread, {}, [profile, place, clean](CleanupStep::Done done) {
                saves::ReadGameSaves(profile, place.gameOrigin, place.host,
                                     [clean, done](std::optional<saves::StoredSaves> stored) {
                                         // Storage that does not answer is not cleaned either.
                                         clean->storage = stored.value_or(saves::StoredSaves());
                                         done(true);
                                     });
            }};
}

CleanupStep BackUpSaves(const saves::FlashSavesPlace& place, const QString& backupsFolder,
                        std::shared_ptr<FlashClean> clean)
{
    return {CleanupStep::RunsOn::WorkerThread, [place, backupsFolder, clean] {
                const saves::SaveBackupContent content{
                    clean->storage, saves::FlashPlayerSaves(place.flashDataFolder, place.host)};
                if (content.IsEmpty())
                    return true;
                const QStringList files = content.flashPlayerFiles.keys();
                clean->backedUpFiles = QSet<QString>(files.begin(), files.end());
                QString error;
                if (!saves::WriteSaveBackup(backupsFolder, content, QDateTime::currentDateTime(),
                                            &error)) {
                    qCWarning(lcRemoval).noquote()
                        << "No save deleted: the backup failed:" << error;
                    return false;
                }
                return true;
            }};
}

CleanupStep RemoveStorageSaves(QWebEngineProfile* profile, const saves::FlashSavesPlace& place,
                               std::shared_ptr<FlashClean> clean)
{
    return {CleanupStep::RunsOn::UiThread, {}, [profile, place, clean](CleanupStep::Done done) {
                const QString origin = place.gameOrigin.toString();
                saves::RemoveGameSaves(profile, place.gameOrigin, clean->storage.keys(),
                                       [origin, done](std::optional<QStringList> removed) {
                                           for (const QString& key :
                                                removed.value_or(QStringList()))
                                               qCDebug(lcRemoval).noquote() << origin + u' ' + key;
                                           done(true);
                                       });
            }};
}

} // namespace

CleanupSteps CleanBrowserCache(const QWebEngineProfile* profile)
{
    // Emptying the folder is what drops the cached pages: an entry file that vanishes is a
    // cache miss to the engine, and it makes its cache folders afresh when it next stores
    // something. The engine's own clearHttpCache() is not used: it resets the profile's
    // network context, and every page already open (the running game) then fails its
    // requests until it is reloaded.
    // The login lives in the cookie store under the persistent storage path. Should both paths
    // name one place (XDG_CACHE_HOME set to XDG_DATA_HOME), emptying the cache folder would
    // log the player out, so it is left whole.
    if (IsSameOrBelow(profile->persistentStoragePath(), profile->cachePath()))
        return {};
    const QByteArray folder = QFile::encodeName(profile->cachePath());
    return {{CleanupStep::RunsOn::WorkerThread, [folder] {
                 CleanerRemoval().EmptyFolder(folder);
                 return true;
             }}};
}

CleanupSteps CleanFlashSaves(QWebEngineProfile* profile, const saves::FlashSavesPlace& place,
                             const QString& backupsFolder)
{
    auto clean = std::make_shared<FlashClean>();
    const QByteArray folder = QFile::encodeName(place.flashDataFolder);
    const QString host = place.host;
    // A save that is not in the backup (it could not be read, or came after) stays.
    const platform::KeepFile keeps = [clean](const QByteArray& relativePath) {
        return saves::IsFlashPlayerSave(relativePath) &&
               !clean->backedUpFiles.contains(QFile::decodeName(relativePath));
    };
    return {ReadStorageSaves(profile, place, clean), BackUpSaves(place, backupsFolder, clean),
            {CleanupStep::RunsOn::WorkerThread,
             [folder, host, keeps] {
                 DeleteHostFolders(folder, host, keeps);
                 return true;
             }},
            RemoveStorageSaves(profile, place, clean)};
}

} // namespace cleaner
