#pragma once

#include "button_state.h"

#include <QImage>
#include <QList>

namespace skingen {

// The 117 x 18 game-mode link strip: four short labels on the key colour, in parts 28, 29,
// 30 and 30 pixels wide. Glyphs are hard-edged so that no pixel blends into the key colour.
struct IndexedPicture {
    QImage indices; // Format_Indexed8, one palette index per pixel
    QList<QRgb> palette;
};

// At the scale: the glyphs drawn at that size, still hard-edged.
IndexedPicture makeLinkLabels(ButtonState state, qreal scale);

} // namespace skingen
