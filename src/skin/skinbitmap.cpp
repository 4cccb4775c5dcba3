#include "skin/skinbitmap.h"

#include "platform/devicepixels.h"
#include "skin/picturefit.h"
#include "skin/skinids.h"
#include "skin/skinscale.h"

#include <QHash>

namespace skin {

namespace {

QImage ReadBitmap(int id, qreal scale)
{
    const QImage image(QStringLiteral(":/skin/%1%2.bmp").arg(id).arg(PictureSuffix(scale)), "BMP");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

QImage BitmapForRatio(int id, qreal devicePixelRatio)
{
    const qreal scale = PictureScaleFor(devicePixelRatio);
    const QImage bitmap = ReadBitmap(id, scale);
    if (bitmap.isNull())
        return bitmap;
    const QSize logicalSize = scale == 1.0 ? bitmap.size() : ReadBitmap(id, 1.0).size();
    return FitPictureToRatio(bitmap, logicalSize, devicePixelRatio, kKeyColour);
}

} // namespace

QImage LoadSkinBitmap(int id, qreal devicePixelRatio)
{
    // The strips ask for their bitmaps at every redraw; the pictures never change while the
    // program runs, so each is decoded once for each ratio.
    static QHash<std::pair<int, qreal>, QImage> cache;
    const std::pair<int, qreal> key(id, devicePixelRatio);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, BitmapForRatio(id, devicePixelRatio));
    return *it;
}

} // namespace skin
