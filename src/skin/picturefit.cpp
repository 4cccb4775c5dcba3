/*
 * Resizes a colour-keyed picture without smearing the key into its edges. The key is turned into
 * transparency, the picture is scaled, and the resulting alpha is cut back to either art or key.
 */
#include "skin/picturefit.h"

#include "platform/devicepixels.h"

namespace skin {

namespace {

// Alpha is ignored, so a key matches whatever its top byte holds.
bool IsKey(QRgb pixel, QRgb key)
{
    return (pixel & 0xffffffu) == (key & 0xffffffu);
}

QImage KeyAsTransparency(const QImage& picture, QRgb key)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (IsKey(line[x], key))
                line[x] = 0;
        }
    }
    return image;
}

QImage TransparencyAsKey(const QImage& scaled, QRgb key)
{
    // Leaving the premultiplied format restores the full colour of partly covered edge pixels
    // before their alpha is forced to opaque.
    QImage image = scaled.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // An alpha of 128 keeps the art, 127 becomes the key.
        for (int x = 0; x < image.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xff000000u) : (key | 0xff000000u);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage FitPictureToRatio(const QImage& picture, const QSize& logicalSize, qreal devicePixelRatio,
                         QRgb key)
{
    const QSize size = platform::ToDevice(logicalSize, devicePixelRatio);
    QImage fitted;
    // A picture that already fits keeps its pixels, format and alpha untouched.
    if (picture.size() == size) {
        fitted = picture;
    } else {
        // Premultiplied while scaling, so the colour of a transparent neighbour never leaks in.
        const QImage transparent =
            KeyAsTransparency(picture, key).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        fitted = TransparencyAsKey(
            transparent.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), key);
    }
    fitted.setDevicePixelRatio(devicePixelRatio);
    return fitted;
}

} // namespace skin
