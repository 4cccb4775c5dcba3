#pragma once

#include <QString>

#include <array>

// Which of the skin's pictures a screen gets. The skin is drawn for three device pixel
// ratios; platform/devicepixels.h says where its pixels land.
namespace skin {

// The ratios the skin's pictures are drawn for, smallest first.
inline constexpr std::array<qreal, 3> kPictureScales{1.0, 1.5, 2.0};

// The pictures to use at a device pixel ratio: the same ratio's, else the nearest larger
// one's, else (beyond the largest) the largest.
qreal PictureScaleFor(qreal devicePixelRatio);

// The file name suffix of a scale's pictures: none at 1, "@1.5x", "@2x".
QString PictureSuffix(qreal scale);

} // namespace skin
