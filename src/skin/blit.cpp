#include "skin/blit.h"

#include <QPainter>

#include <cstdlib>

namespace skin {

namespace {

bool SameColour(QRgb a, QRgb b)
{
    return (a & 0xffffffu) == (b & 0xffffffu);
}

void PlotSquare(QImage& dc, int x, int y, QRgb colour, int penWidth)
{
    const int first = -(penWidth - 1) / 2;
    for (int dy = first; dy < first + penWidth; ++dy) {
        for (int dx = first; dx < first + penWidth; ++dx) {
            if (dc.valid(x + dx, y + dy))
                dc.setPixel(x + dx, y + dy, colour | 0xff000000u);
        }
    }
}

} // namespace

QImage DevicePixels(QImage& surface)
{
    return QImage(surface.bits(), surface.width(), surface.height(), surface.bytesPerLine(),
                  surface.format());
}

QImage DevicePixels(const QImage& picture)
{
    QImage view(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                picture.format());
    view.setColorTable(picture.colorTable());
    return view;
}

void BlitBitmap(QImage& dc, const QImage& bitmap, int x, int y, int width, int height, int srcX,
                int srcY)
{
    if (bitmap.isNull())
        return;
    QImage target = DevicePixels(dc);
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), DevicePixels(bitmap), QRect(srcX, srcY, width, height));
}

void BlitBitmapColorKeyed(QImage& dc, const QImage& bitmap, int x, int y, int width, int height,
                          int srcX, int srcY, int srcWidth, int srcHeight, QRgb key)
{
    if (bitmap.isNull())
        return;
    BlitColorKeyed(dc, x, y, width, height, bitmap, srcX, srcY, srcWidth, srcHeight, key);
}

bool BlitColorKeyed(QImage& destDC, int x, int y, int width, int height, const QImage& srcDC,
                    int srcX, int srcY, int srcWidth, int srcHeight, QRgb key)
{
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return true;
    for (int row = 0; row < height; ++row) {
        const int sy = srcY + row * srcHeight / height;
        for (int column = 0; column < width; ++column) {
            const int sx = srcX + column * srcWidth / width;
            if (!srcDC.valid(sx, sy) || !destDC.valid(x + column, y + row))
                continue;
            const QRgb pixel = srcDC.pixel(sx, sy);
            if (!SameColour(pixel, key))
                destDC.setPixel(x + column, y + row, pixel | 0xff000000u);
        }
    }
    return true;
}

void DrawLine(QImage& dc, int x1, int y1, int x2, int y2, QRgb colour, int penWidth)
{
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        PlotSquare(dc, x, y, colour, penWidth);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

} // namespace skin
