#include "webhost/webprofile.h"

#include "webhost/flashcontent.h"

#include <QStandardPaths>
#include <QWebEngineProfile>

namespace webhost {

QWebEngineProfile* MakeClientWebProfile(QObject* parent)
{
    auto* profile = new QWebEngineProfile(QStringLiteral("vesk"), parent);
    profile->setPersistentStoragePath(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
        QStringLiteral("/browser"));
    profile->setCachePath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          QStringLiteral("/browser"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    EnableFlashContent(profile);
    return profile;
}

} // namespace webhost
