#pragma once

#include "base/logbudget.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>
#include <QTimer>

namespace webhost {

// A logging category as Q_LOGGING_CATEGORY declares it.
using LogCategory = const QLoggingCategory& (*)();

// A page's text as one line of the log: cut to maxChars characters, then its control
// characters and line separators written out as \uXXXX, so that no page can start a line of
// its own that looks like another's.
QString PageLogLine(const QString& text, qsizetype maxChars);

// Writes the lines one page causes into one category of the log, within a budget: each as one
// line (PageLogLine), and those beyond the budget counted in one line when their window ends.
class PageLog {
public:
    PageLog(LogCategory category, int burst, qint64 windowMs);

    PageLog(const PageLog&) = delete;
    PageLog& operator=(const PageLog&) = delete;

    void Write(QtMsgType type, const QString& text);

private:
    void SayDropped();

    LogCategory m_category;
    base::LogBudget m_budget;
    QElapsedTimer m_clock;
    QTimer m_droppedReport;
};

} // namespace webhost
