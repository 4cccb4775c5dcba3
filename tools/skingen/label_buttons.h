#pragma once

#include "button_state.h"

#include <QImage>
#include <QString>

namespace skingen {

// A 148 x 40 lobby label button for the given slot at the scale, painted over the slot's part
// of the lobby background of that scale so that its corners match what lies around it.
QImage makeLabelButton(const QImage& lobbyBackground, int slot, const QString& label,
                       ButtonState state, qreal scale);

} // namespace skingen
