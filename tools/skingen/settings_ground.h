#pragma once

#include "button_state.h"

#include <QImage>

namespace skingen {

// The 44 x 19 ground of the game-mode settings button at the scale; the program writes its
// word over it.
QImage makeSettingsGround(ButtonState state, qreal scale);

} // namespace skingen
