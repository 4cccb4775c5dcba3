#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

// How a window's logical pixels meet the screen's device pixels at a device pixel ratio. A
// device pixel belongs to the logical pixel that holds its top-left corner, so a logical
// rectangle covers the device pixels from the ceiling of its scaled left edge up to the
// ceiling of its scaled right edge. The skin generator cuts its pictures by the same rule, so
// what is drawn, the window's shape and the hit areas meet on the same device pixel.
namespace platform {

int ToDevice(int logical, qreal ratio);
QPoint ToDevice(const QPoint& logical, qreal ratio);
QRect ToDevice(const QRect& logical, qreal ratio);
// The device size of a picture or surface of that logical size.
QSize ToDevice(const QSize& logical, qreal ratio);

// The logical size of a picture or surface of that device size: the inverse of ToDevice.
QSize ToLogical(const QSize& device, qreal ratio);

// The logical pixel under a position in logical coordinates (at a fractional ratio a mouse
// position lies between logical pixels).
QPoint LogicalPixelAt(const QPointF& position);

// The logical pixels that hold any device pixel of the region: what a window's logical mask
// must cover so that no device pixel of its shape goes unpainted.
QRegion LogicalCover(const QRegion& device, qreal ratio);

} // namespace platform
