#pragma once

#include <QColor>
#include <QImage>

// The 28-pixel game-mode caption: a near-black red strip built from a left end, a tile
// repeated across the window and a right end. The window buttons and the settings ground
// take their ground from the same shading so the strip reads as one piece.
namespace skingen {

inline constexpr int kCaptionHeight = 28;

// Colour of caption row y (0 at the top).
QColor captionShade(int y);

QImage makeCaptionLeft();
QImage makeCaptionTile();
QImage makeCaptionRight();

} // namespace skingen
