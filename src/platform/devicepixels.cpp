#include "platform/devicepixels.h"

#include <cmath>

namespace platform {

namespace {

// Scaled edges land on whole pixels at the ratios desktops use; the tolerance keeps a
// product such as 3 * 1.1 from stepping over to the next pixel.
constexpr qreal kTolerance = 1e-6;

int CeilScaled(int logical, qreal ratio)
{
    return static_cast<int>(std::ceil(logical * ratio - kTolerance));
}

int FloorDivided(int device, qreal ratio)
{
    return static_cast<int>(std::floor(device / ratio + kTolerance));
}

} // namespace

int ToDevice(int logical, qreal ratio)
{
    return CeilScaled(logical, ratio);
}

QPoint ToDevice(const QPoint& logical, qreal ratio)
{
    return {ToDevice(logical.x(), ratio), ToDevice(logical.y(), ratio)};
}

QRect ToDevice(const QRect& logical, qreal ratio)
{
    const QPoint topLeft = ToDevice(logical.topLeft(), ratio);
    const QPoint end =
        ToDevice(logical.topLeft() + QPoint(logical.width(), logical.height()), ratio);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QSize ToDevice(const QSize& logical, qreal ratio)
{
    return ToDevice(QRect(QPoint(0, 0), logical), ratio).size();
}

QSize ToLogical(const QSize& device, qreal ratio)
{
    return {FloorDivided(device.width(), ratio), FloorDivided(device.height(), ratio)};
}

QPoint LogicalPixelAt(const QPointF& position)
{
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

QRegion LogicalCover(const QRegion& device, qreal ratio)
{
    QRegion cover;
    for (const QRect& rect : device) {
        const int left = FloorDivided(rect.left(), ratio);
        const int top = FloorDivided(rect.top(), ratio);
        // Up to and including the logical pixel of the last device pixel.
        const int right = FloorDivided(rect.left() + rect.width() - 1, ratio) + 1;
        const int bottom = FloorDivided(rect.top() + rect.height() - 1, ratio) + 1;
        cover += QRect(left, top, right - left, bottom - top);
    }
    return cover;
}

} // namespace platform
