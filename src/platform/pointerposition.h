#pragma once

#include <QPointF>

#include <optional>

class QWidget;

namespace platform {

// Where the pointer is over the window, in logical coordinates with the fraction of a device
// pixel kept. Qt rounds the positions of its mouse events to whole logical pixels, which at
// a ratio of 1.5 or 2 moves half the device pixels into the next logical pixel; the X server
// still has the device pixel. Nothing where there is no X server to ask.
std::optional<QPointF> PointerInWindow(const QWidget& window);

} // namespace platform
