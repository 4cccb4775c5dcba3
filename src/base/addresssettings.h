#pragma once

#include <QString>

namespace base {

// Deployment data: compiled-in defaults, each overridable at run time by the environment
// variable VESK_ + the setting in upper snake case (VESK_LANDING_PAGE_URL, ...).
QString LandingPageUrl();
QString OfficialSiteUrl();
QString RechargePageUrl();
QString CustomerServiceUrl();
QString ForumUrl();
QString ResourceHost();

} // namespace base
