#include "skin/skinbitmap.h"

#include <QHash>

namespace skin {

namespace {

QImage ReadBitmap(int id)
{
    const QImage image(QStringLiteral(":/skin/%1.bmp").arg(id), "BMP");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage LoadSkinBitmap(int id)
{
    // The strips ask for their bitmaps at every redraw; the pictures never change while the
    // program runs, so each is decoded once.
    static QHash<int, QImage> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, ReadBitmap(id));
    return *it;
}

} // namespace skin
