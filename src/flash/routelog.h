#pragma once

#include "base/logbudget.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

// The flash layer's lines about what pages ask of the network: what a page asks is the page's
// to choose, so each site of the asking frames gets a budget of lines, as the page log does,
// and a line is said once while it is remembered (a game asks the same again and again). A
// site's many origins (ports, subdomains) share its budget, and sites past the first few
// share one more: a page that asks without end, from as many frames as it likes, then costs
// the log a few lines a window.
class RouteLog {
public:
    RouteLog();

    void Warn(const QString& pageOrigin, const QString& line);

private:
    base::LogBudget& BudgetOf(const QString& pageOrigin);

    QElapsedTimer m_clock;
    QHash<QString, base::LogBudget> m_budgets;
    QSet<QString> m_said;
};

namespace flash {

// An address as the log shows it: without user, password, query or fragment, and cut to a
// length a reader can take in.
QString LoggedAddress(const QUrl& url);

} // namespace flash
