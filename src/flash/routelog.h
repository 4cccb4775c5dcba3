#pragma once

#include "base/logbudget.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

// The flash layer's lines about what pages ask of the network: what a page asks is the page's
// to choose, so each page origin gets a budget of lines, as the page log does, and a line is
// said once while it is remembered (a game asks the same again and again). A page that asks
// without end then costs the log a few lines a window.
class RouteLog {
public:
    RouteLog();

    void Warn(const QString& pageOrigin, const QString& line);

private:
    QElapsedTimer m_clock;
    QHash<QString, base::LogBudget> m_budgets;
    QSet<QString> m_said;
};

namespace flash {

// An address as the log shows it: without user, password, query or fragment, and cut to a
// length a reader can take in.
QString LoggedAddress(const QUrl& url);

} // namespace flash
