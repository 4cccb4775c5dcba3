#pragma once

#include <QColor>
#include <QImage>

// The 28-pixel game-mode caption: a near-black red strip built from a left end, a tile
// repeated across the window and a right end. The window buttons and the settings ground
// take their ground from the same shading so the strip reads as one piece.
namespace skingen {

inline constexpr int kCaptionHeight = 28;

// Colour of the caption's device row at the scale (0 at the top): the edge rows by the
// logical row they lie in, the gradient between them at the device row's own height.
QColor captionShade(int deviceRow, qreal scale);

QImage makeCaptionLeft(qreal scale);
QImage makeCaptionTile(qreal scale);
QImage makeCaptionRight(qreal scale);

} // namespace skingen
