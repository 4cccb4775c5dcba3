#include "skin/skinscale.h"

#include <cmath>

namespace skin {

namespace {

// Ratios reported by the desktop are computed from a DPI and need not be exact.
constexpr qreal kTolerance = 1e-6;

} // namespace

qreal PictureScaleFor(qreal devicePixelRatio)
{
    for (const qreal scale : kPictureScales) {
        if (scale >= devicePixelRatio - kTolerance)
            return scale;
    }
    return kPictureScales.back();
}

QString PictureSuffix(qreal scale)
{
    if (std::abs(scale - 1.0) < kTolerance)
        return {};
    return QStringLiteral("@%1x").arg(scale);
}

} // namespace skin
