#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

namespace skin {

// A skin picture made for another ratio, scaled smoothly to the device size of logicalSize at
// devicePixelRatio and marked with that ratio. Key-colour pixels are treated as transparent
// while scaling, and the result's alpha decides again: a pixel at least half covered keeps
// the art's colour, any other becomes the key. So a scaled outline is as hard as a drawn one,
// with no pixel blended towards the key colour.
QImage FitPictureToRatio(const QImage& picture, const QSize& logicalSize, qreal devicePixelRatio,
                         QRgb key);

} // namespace skin
