#pragma once

#include <QImage>
#include <QString>

class QPainter;

namespace skingen {

// Paintable image filled with one colour.
QImage makeCanvas(QSize size, QRgb fill);

// Sets the painter up to draw in logical coordinates on a picture drawn for the scale whose
// top-left device pixel lies at deviceOrigin of the whole logical canvas' device pixels; the
// picture's logical origin is logicalOrigin. Everything is drawn as vectors at that size.
void drawLogical(QPainter& painter, qreal scale, QPoint logicalOrigin = {},
                 QPoint deviceOrigin = {});

// Skin pictures are 8-bit RGB without alpha; the icon keeps its alpha.
bool writeOpaquePng(const QImage& image, const QString& path);
bool writeAlphaPng(const QImage& image, const QString& path);

// Fine lacquer grain plus faint horizontal brush streaks, seeded by position so that every
// run gives the same picture; grain on every device pixel, streaks as long at every scale.
// The image must be opaque.
void addGrain(QImage& image, int amplitude, qreal scale);

} // namespace skingen
