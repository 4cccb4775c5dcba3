#pragma once

#include <QImage>

namespace skingen {

// Picture 194: the whole lobby window at the scale, key colour outside its outline.
QImage makeLobbyBackground(qreal scale);

} // namespace skingen
