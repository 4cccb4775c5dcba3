#pragma once

#include <QImage>

namespace skin {

// The plain bitmap skin picture of that id as a 32-bit opaque image, made for the device
// pixel ratio and marked with it as LoadSkinImage does; null when the skin holds no bitmap
// of that id or it does not decode.
QImage LoadSkinBitmap(int id, qreal devicePixelRatio = 1.0);

} // namespace skin
