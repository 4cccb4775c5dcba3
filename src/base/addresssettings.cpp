#include "base/addresssettings.h"

#include <QByteArray>

namespace base {

namespace {

QString Setting(const char* environmentName, const char* builtInValue)
{
    const QByteArray overridden = qgetenv(environmentName);
    return overridden.isEmpty() ? QString::fromUtf8(builtInValue) : QString::fromUtf8(overridden);
}

} // namespace

QString LandingPageUrl()
{
    return Setting("VESK_LANDING_PAGE_URL", VESK_LANDING_PAGE_URL);
}

QString OfficialSiteUrl()
{
    return Setting("VESK_OFFICIAL_SITE_URL", VESK_OFFICIAL_SITE_URL);
}

QString RechargePageUrl()
{
    return Setting("VESK_RECHARGE_PAGE_URL", VESK_RECHARGE_PAGE_URL);
}

QString CustomerServiceUrl()
{
    return Setting("VESK_CUSTOMER_SERVICE_URL", VESK_CUSTOMER_SERVICE_URL);
}

QString ForumUrl()
{
    return Setting("VESK_FORUM_URL", VESK_FORUM_URL);
}

QString ResourceHost()
{
    return Setting("VESK_RESOURCE_HOST", VESK_RESOURCE_HOST);
}

} // namespace base
