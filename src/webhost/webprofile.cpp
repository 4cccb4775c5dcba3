#include "webhost/webprofile.h"

#include "platform/account.h"
#include "flash/flashcontent.h"

#include <QWebEngineProfile>

namespace webhost {

QWebEngineProfile* MakeClientWebProfile(const platform::Account& account, QObject* parent)
{
    auto* profile = new QWebEngineProfile(QStringLiteral("vesk"), parent);
    profile->setPersistentStoragePath(account.DataFolder() + QStringLiteral("/browser"));
    profile->setCachePath(account.CacheFolder() + QStringLiteral("/browser"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    flash::EnableFlashContent(profile);
    return profile;
}

} // namespace webhost
