#pragma once

#include <QImage>
#include <QString>

namespace skingen {

// Paintable image filled with one colour.
QImage makeCanvas(QSize size, QRgb fill);

// Skin pictures are 8-bit RGB without alpha; the icon keeps its alpha.
bool writeOpaquePng(const QImage& image, const QString& path);
bool writeAlphaPng(const QImage& image, const QString& path);

// Fine lacquer grain plus faint horizontal brush streaks, seeded by position so that every
// run gives the same picture. The image must be opaque.
void addGrain(QImage& image, int amplitude);

} // namespace skingen
