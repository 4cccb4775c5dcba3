/*
 * Copies pixels between images, either unchanged through a painter or one at a time with a key
 * colour left out. The painter path goes through views without a device pixel ratio; the keyed
 * path reads and writes pixels directly, which ignores the ratio anyway.
 */
#include "skin/blit.h"

#include <QPainter>

namespace skin {

namespace {

bool SameColour(QRgb a, QRgb b)
{
    return (a & 0xffffffu) == (b & 0xffffffu);
}

} // namespace

QImage DevicePixels(QImage& surface)
{
    // bits() detaches an image that shares its data, so painting on the view leaves other copies
    // alone.
    return QImage(surface.bits(), surface.width(), surface.height(), surface.bytesPerLine(),
                  surface.format());
}

QImage DevicePixels(const QImage& picture)
{
    QImage view(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                picture.format());
    // An indexed image's pixels are only table positions, and the constructor above takes no
    // table.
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
    // Replaces the target's pixels, alpha included, instead of blending over them.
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
        // Multiplying first keeps the fraction until the division: 2 source rows over 4 give rows
        // 0, 0, 1, 1.
        const int sy = srcY + row * srcHeight / height;
        for (int column = 0; column < width; ++column) {
            const int sx = srcX + column * srcWidth / width;
            if (!srcDC.valid(sx, sy) || !destDC.valid(x + column, y + row))
                continue;
            const QRgb pixel = srcDC.pixel(sx, sy);
            // Copied pixels become opaque whatever alpha the source had.
            if (!SameColour(pixel, key))
                destDC.setPixel(x + column, y + row, pixel | 0xff000000u);
        }
    }
    return true;
}

} // namespace skin
