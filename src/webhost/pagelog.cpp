/*
 * Passes page text to a log category while the budget admits it and sums up the rest in a count.
 * The first refused line starts a single-shot timer for the end of the window, when SayDropped
 * takes the count and logs it.
 */
#include "webhost/pagelog.h"

#include "webhost/pagetext.h"

#include <limits>

namespace webhost {
namespace {

// No page line needs more to be understood in the log.
constexpr qsizetype kMaxLineChars = 500;

bool BreaksLines(QChar character)
{
    const QChar::Category category = character.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// A fatal type is written as critical, since a fatal message would end the program. The text goes
// in through "%s", so percent signs in it are not read as a format.
void WriteLine(LogCategory category, QtMsgType type, const QString& line)
{
    switch (type) {
    case QtDebugMsg:
        qCDebug(category, "%s", qUtf8Printable(line));
        break;
    case QtInfoMsg:
        qCInfo(category, "%s", qUtf8Printable(line));
        break;
    case QtWarningMsg:
        qCWarning(category, "%s", qUtf8Printable(line));
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        qCCritical(category, "%s", qUtf8Printable(line));
        break;
    }
}

} // namespace

QString PageLogLine(const QString& text, qsizetype maxChars)
{
    QString line;
    for (const QChar character :
         CutPageText(text, maxChars, std::numeric_limits<qsizetype>::max())) {
        if (BreaksLines(character))
            line += QStringLiteral("\\u%1").arg(character.unicode(), 4, 16, QChar(u'0'));
        else
            line += character;
    }
    return line;
}

PageLog::PageLog(LogCategory category, int burst, qint64 windowMs)
    : m_category(category), m_budget(burst, windowMs)
{
    m_clock.start();
    m_droppedReport.setSingleShot(true);
    m_droppedReport.callOnTimeout([this] { SayDropped(); });
}

void PageLog::Write(QtMsgType type, const QString& text)
{
    const qint64 now = m_clock.elapsed();
    if (m_budget.Admit(now)) {
        WriteLine(m_category, type, PageLogLine(text, kMaxLineChars));
        return;
    }
    // One timer serves the whole window: with its end at 10000 and a first refusal at 4000 it
    // fires after 6000 ms, and later refusals leave it running.
    if (!m_droppedReport.isActive())
        m_droppedReport.start(std::chrono::milliseconds(m_budget.WindowEnd() - now));
}

void PageLog::SayDropped()
{
    if (const int dropped = m_budget.TakeDropped(); dropped > 0)
        WriteLine(
            m_category, QtWarningMsg,
            QStringLiteral("%1 more lines of the page were left out of the log").arg(dropped));
}

} // namespace webhost
