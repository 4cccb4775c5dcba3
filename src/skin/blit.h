#pragma once

#include <QImage>
#include <QRgb>

namespace skin {

// Pixel-exact drawing primitives over 32-bit images. They work on device pixels, whatever
// device pixel ratio an image is marked with. Colours compare on red, green and blue only;
// what lies outside either image is left alone.

// The image's pixels without its device pixel ratio, sharing its memory: a painter on it
// draws on device pixels. The image must outlive the view.
QImage DevicePixels(QImage& surface);
// The same, read-only.
QImage DevicePixels(const QImage& picture);

// Copies (srcX, srcY, width, height) of bitmap unchanged to (x, y) of dc.
void BlitBitmap(QImage& dc, const QImage& bitmap, int x, int y, int width, int height, int srcX,
                int srcY);

// The same through BlitColorKeyed; a null bitmap draws nothing.
void BlitBitmapColorKeyed(QImage& dc, const QImage& bitmap, int x, int y, int width, int height,
                          int srcX, int srcY, int srcWidth, int srcHeight, QRgb key);

// Copies the source rectangle to the destination rectangle, scaled by nearest neighbour,
// except where the source pixel is the key colour: there the destination keeps its pixel.
bool BlitColorKeyed(QImage& destDC, int x, int y, int width, int height, const QImage& srcDC,
                    int srcX, int srcY, int srcWidth, int srcHeight, QRgb key);

} // namespace skin
