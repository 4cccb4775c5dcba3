// Texts a page hands the client (its dialogs' messages, its answer before leaving a game) are
// cut to what a window can show.
#include "webhost/pagetext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the bounds, the rest is the text as UTF-16 units, so that
    // lone and split surrogates come along.
    const qsizetype maxChars = data[0];
    const qsizetype maxLines = data[1] % 16 + 1;
    const QString text(reinterpret_cast<const QChar*>(data + 2),
                       static_cast<qsizetype>((size - 2) / sizeof(QChar)));
    const QString cut = webhost::CutPageText(text, maxChars, maxLines);
    // A text within both bounds stays whole; any other is cut.
    const bool fits = text.size() <= maxChars && text.count(u'\n') < maxLines;
    if (fits) {
        if (cut != text)
            std::abort();
        return 0;
    }
    const QString kept = cut.chopped(1);
    if (!cut.endsWith(u'…') || !text.startsWith(kept) || kept.size() > maxChars ||
        kept.count(u'\n') >= maxLines)
        std::abort();
    const bool splitsAPair = !kept.isEmpty() && kept.back().isHighSurrogate() &&
                             text.at(kept.size()).isLowSurrogate();
    if (splitsAPair)
        std::abort();
    return 0;
}
