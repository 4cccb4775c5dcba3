#include "cleaner/cacheremoval.h"

#include "base/addresssettings.h"
#include "cleaner/flashsaves.h"
#include "cleaner/removalwalks.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QWebEngineProfile>

namespace cleaner {

namespace {

bool IsSameOrBelow(const QString& path, const QString& folder)
{
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanFolder = QDir::cleanPath(folder);
    return cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + u'/');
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
    return {{CleanupStep::RunsOn::WorkerThread, [folder] { EmptyFolder(folder); }}};
}

CleanupSteps CleanFlashData(QWebEngineProfile* profile)
{
    const QByteArray folder = QFile::encodeName(platform::FlashDataFolder());
    const QString host = base::ResourceHost();
    // The game pages are the platform's own, so their origin is the landing page's.
    const QUrl gameOrigin = QUrl(base::LandingPageUrl())
                                .adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                          QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    return {
        {CleanupStep::RunsOn::WorkerThread, [folder, host] { DeleteHostFolders(folder, host); }},
        RemoveFlashSaves(profile, gameOrigin, host)};
}

} // namespace cleaner
