#include "webhost/webprofile.h"

#include "webhost/flashcontent.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineProfile>

QWebEngineProfile* ClientWebProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* created = new QWebEngineProfile(QStringLiteral("vesk"), QCoreApplication::instance());
        created->setPersistentStoragePath(
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
            QStringLiteral("/browser"));
        created->setCachePath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                              QStringLiteral("/browser"));
        created->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        created->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        EnableFlashContent(created);
        return created;
    }();
    return profile;
}
