#include "flash/routelog.h"

#include "flash/flashlog.h"

namespace {

constexpr int kLinesPerWindow = 10;
constexpr qint64 kWindowMs = 10000;
constexpr qsizetype kRememberedPages = 64;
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
    if (m_budgets.size() >= kRememberedPages && !m_budgets.contains(pageOrigin))
        m_budgets.clear();
    auto budget = m_budgets.find(pageOrigin);
    if (budget == m_budgets.end())
        budget = m_budgets.insert(pageOrigin, base::LogBudget(kLinesPerWindow, kWindowMs));
    if (!budget->Admit(m_clock.elapsed()))
        return;
    if (const int dropped = budget->TakeDropped(); dropped > 0)
        qCWarning(lcFlash, "%d more lines about Flash requests of %s were left out of the log",
                  dropped, qPrintable(pageOrigin));
    qCWarning(lcFlash, "%s", qPrintable(line));
}

QString flash::LoggedAddress(const QUrl& url)
{
    const QString shown =
        url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return shown.size() > kAddressChars ? shown.left(kAddressChars) + QStringLiteral("…") : shown;
}
