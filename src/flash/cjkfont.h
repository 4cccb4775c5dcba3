#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace flash {

// An installed font file that covers Simplified Chinese, and the full names of its face in
// every language the font gives them: the Flash emulator registers a face under one of
// those, whichever its name table lists first.
struct CjkFont {
    QString file;
    QStringList fullNames;
};

// The font fontconfig picks for Simplified Chinese; nothing when no installed font covers it.
std::optional<CjkFont> SystemCjkFont();

} // namespace flash
