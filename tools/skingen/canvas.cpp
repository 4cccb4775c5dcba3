/*
 * Helpers for making, scaling, texturing and saving pictures. The grain has no stored random
 * state: noise() hashes a pixel's position with a fixed seed, so the result doesn't depend on the
 * order in which pixels are visited.
 */
#include "canvas.h"

#include <QPainter>
#include <QtGlobal>

namespace skingen {

namespace {

quint32 hashPoint(quint32 x, quint32 y, quint32 seed)
{
    quint32 h = seed ^ (x * 0x27d4eb2dU) ^ (y * 0x165667b1U);
    h ^= h >> 15;
    h *= 0x2c1b3c6dU;
    h ^= h >> 12;
    h *= 0x297a2d39U;
    h ^= h >> 15;
    return h;
}

// Signed noise in [-amplitude, amplitude].
int noise(quint32 x, quint32 y, quint32 seed, int amplitude)
{
    return int(hashPoint(x, y, seed) % quint32(2 * amplitude + 1)) - amplitude;
}

int clampChannel(int v)
{
    return qBound(0, v, 255);
}

} // namespace

QImage makeCanvas(QSize size, QRgb fill)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QColor built from a QRgb ignores its alpha, so the canvas always starts opaque.
    image.fill(QColor(fill));
    return image;
}

void drawLogical(QPainter& painter, qreal scale, QPoint logicalOrigin, QPoint deviceOrigin)
{
    // The shift comes before the scaling so that it counts in device pixels. A logical origin of
    // 11 at scale 1.5 lies at 16.5; if the picture starts at device pixel 16, the remaining half
    // pixel is kept.
    painter.translate(logicalOrigin.x() * scale - deviceOrigin.x(),
                      logicalOrigin.y() * scale - deviceOrigin.y());
    painter.scale(scale, scale);
}

bool writeOpaquePng(const QImage& image, const QString& path)
{
    return image.convertToFormat(QImage::Format_RGB888).save(path, "PNG");
}

bool writeAlphaPng(const QImage& image, const QString& path)
{
    return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

void addGrain(QImage& image, int amplitude, qreal scale)
{
    // Must not round to zero, as it is a divisor below; scale 1.5 gives 35.
    const auto streakLength = quint32(qRound(23 * scale));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto gy = quint32(y);
        for (int x = 0; x < image.width(); ++x) {
            const auto gx = quint32(x);
            // Streaks: one value per 23-pixel run of a row, like a lacquer brush stroke.
            const int streak = noise(gx / streakLength, gy, 0x5eedU, amplitude / 2 + 1);
            const int d = noise(gx, gy, 0xa11ceU, amplitude) + streak;
            const QRgb p = line[x];
            // One offset for all three channels shifts brightness rather than hue. Amplitude 4
            // allows 4 of grain plus 3 of streak, hence the clamping.
            line[x] = qRgba(clampChannel(qRed(p) + d), clampChannel(qGreen(p) + d),
                            clampChannel(qBlue(p) + d), qAlpha(p));
        }
    }
}

} // namespace skingen
