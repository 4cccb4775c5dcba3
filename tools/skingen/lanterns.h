#pragma once

#include "button_state.h"

#include <QImage>
#include <QPoint>

namespace skingen {

enum class LanternMark { Close, Minimise };

// A 44 x 44 lantern button with its mark at the scale, painted over the lobby background of
// that scale at topLeft. The close lantern leaves a key-coloured corner at its lower right;
// the minimise lantern keys out exactly the device pixels of its four corner pixels.
QImage makeLantern(const QImage& lobbyBackground, QPoint topLeft, LanternMark mark,
                   ButtonState state, qreal scale);

} // namespace skingen
