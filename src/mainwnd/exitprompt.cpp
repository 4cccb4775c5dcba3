/*
 * Makes the page's answer fit the exit question by limiting its size, unifying its line ends and
 * giving long runs invisible places to wrap.
 */
#include "mainwnd/exitprompt.h"

#include "webhost/pagetext.h"

namespace mainwnd {

namespace {

const QChar kZeroWidthSpace(0x200B);

QString BreakLongRuns(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / kExitPromptMaxUnbrokenRun);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // Never between the halves of a surrogate pair.
        if (run > kExitPromptMaxUnbrokenRun && !c.isLowSurrogate()) {
            // The character that would be the 61st starts a new run, so 130 letters become 60, 60
            // and 10.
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
    // Cut first, so the added breaks do not use up the allowed length.
    QString text = webhost::CutPageText(pageAnswer, kExitPromptMaxLength, kExitPromptMaxLines);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return BreakLongRuns(text);
}

} // namespace mainwnd
