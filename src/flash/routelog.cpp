#include "flash/routelog.h"

#include "flash/flashlog.h"
#include "flash/sites.h"

namespace {

constexpr int kLinesPerWindow = 10;
constexpr qint64 kWindowMs = 10000;
constexpr qsizetype kSitesOfTheirOwn = 64;
constexpr qsizetype kRememberedLines = 1024;
constexpr qsizetype kAddressChars = 200;

} // namespace

RouteLog::RouteLog()
{
    m_clock.start();
}

void RouteLog::Warn(const QString& pageOrigin, const QString& line)
{
    if (m_said.contains(line))
        return;
    if (m_said.size() >= kRememberedLines)
        m_said.clear();
    m_said.insert(line);
    base::LogBudget& budget = BudgetOf(pageOrigin);
    if (!budget.Admit(m_clock.elapsed()))
        return;
    if (const int dropped = budget.TakeDropped(); dropped > 0)
        qCWarning(lcFlash, "%d more lines about Flash requests of %s were left out of the log",
                  dropped, qPrintable(pageOrigin));
    qCWarning(lcFlash, "%s", qPrintable(line));
}

// The budget of the frame's site; sites past the first kSitesOfTheirOwn share the one of "".
base::LogBudget& RouteLog::BudgetOf(const QString& pageOrigin)
{
    QString site = flash::SiteOf(QUrl(pageOrigin));
    if (m_budgets.size() >= kSitesOfTheirOwn && !m_budgets.contains(site))
        site.clear();
    auto budget = m_budgets.find(site);
    if (budget == m_budgets.end())
        budget = m_budgets.insert(site, base::LogBudget(kLinesPerWindow, kWindowMs));
    return *budget;
}

QString flash::LoggedAddress(const QUrl& url)
{
    const QString shown =
        url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return shown.size() > kAddressChars ? shown.left(kAddressChars) + QStringLiteral("…") : shown;
}
