#pragma once

#include <QImage>

namespace skingen {

// Picture 194: the whole lobby window, key colour outside its outline.
QImage makeLobbyBackground();

} // namespace skingen
