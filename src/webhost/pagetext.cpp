#include "webhost/pagetext.h"

namespace webhost {

namespace {

const QChar kEllipsis(u'…');

// Where the text has to end to keep no more than maxLines lines.
qsizetype EndOfLines(const QString& text, qsizetype maxLines)
{
    qsizetype end = 0;
    for (qsizetype line = 0; line < maxLines; ++line) {
        const qsizetype newline = text.indexOf(u'\n', line == 0 ? 0 : end + 1);
        if (newline < 0)
            return text.size();
        end = newline;
    }
    return end;
}

} // namespace

QString CutPageText(const QString& text, qsizetype maxChars, qsizetype maxLines)
{
    qsizetype end = std::min(EndOfLines(text, maxLines), maxChars);
    if (end >= text.size())
        return text;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + kEllipsis;
}

} // namespace webhost
