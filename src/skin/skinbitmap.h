#pragma once

#include <QImage>

namespace skin {

// The plain bitmap skin picture of that id as a 32-bit opaque image; null when the skin
// holds no bitmap of that id or it does not decode.
QImage LoadSkinBitmap(int id);

} // namespace skin
