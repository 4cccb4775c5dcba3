#pragma once

#include <QString>

namespace mainwnd {

// The page's answer to "may the player leave?" is the page's to choose, so it is shown as
// plain text of a size that fits the question: never markup, never megabytes.
constexpr qsizetype kExitPromptMaxLength = 500;
constexpr int kExitPromptMaxLines = 12;
// A run longer than this without a place to break gets one, so the question stays narrow.
constexpr qsizetype kExitPromptMaxUnbrokenRun = 60;

// The answer cut to kExitPromptMaxLength characters and kExitPromptMaxLines lines, an
// ellipsis where it was cut, with places to break in long unbroken runs.
QString ExitPromptText(const QString& pageAnswer);

} // namespace mainwnd
