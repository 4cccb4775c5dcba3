#include "mainwnd/exitprompt.h"

namespace mainwnd {

namespace {

const QChar kEllipsis(0x2026);
const QChar kZeroWidthSpace(0x200B);

// At most length characters, never ending inside a surrogate pair.
QString CutAt(const QString& text, qsizetype length)
{
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + kEllipsis;
}

QString LimitLines(const QString& text)
{
    qsizetype at = -1;
    for (int line = 0; line < kExitPromptMaxLines; ++line) {
        at = text.indexOf(u'\n', at + 1);
        if (at < 0)
            return text;
    }
    return CutAt(text, at);
}

QString BreakLongRuns(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / kExitPromptMaxUnbrokenRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // Never between the halves of a surrogate pair.
        if (run > kExitPromptMaxUnbrokenRun && !c.isLowSurrogate()) {
            result += kZeroWidthSpace;
            run = 1;
        }
        result += c;
    }
    return result;
}

} // namespace

QString ExitPromptText(const QString& pageAnswer)
{
    // Cut first: the answer may be megabytes long.
    QString text = pageAnswer.size() > kExitPromptMaxLength
                       ? CutAt(pageAnswer, kExitPromptMaxLength - 1)
                       : pageAnswer;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return BreakLongRuns(LimitLines(text));
}

} // namespace mainwnd
