#pragma once

#include <QString>

namespace webhost {

// A text that came from a page, cut to what a window of the client can show and lay out at
// once: no more than maxLines lines and maxChars characters (UTF-16 units, a pair that makes
// one character is never split), ending in an ellipsis where it was cut.
QString CutPageText(const QString& text, qsizetype maxChars, qsizetype maxLines);

} // namespace webhost
