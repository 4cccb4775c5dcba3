#pragma once

#include "button_state.h"

#include <QImage>

namespace skingen {

// The 86 x 28 game-mode window buttons at the scale: minimise, restore and close side by side,
// divided by key-coloured columns at x = 27 and x = 57 (their device pixels).
QImage makeWindowButtons(ButtonState state, qreal scale);

} // namespace skingen
