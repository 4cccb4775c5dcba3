#pragma once

#include <Qt>

// Both cleaner windows: a caption with only the close box, like a fixed-size message window.
inline constexpr Qt::WindowFlags kCleanerWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;
