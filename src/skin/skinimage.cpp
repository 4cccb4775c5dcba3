#include "skin/skinimage.h"

#include "skin/skinids.h"

#include <QFile>
#include <QHash>
#include <QIcon>
#include <QPainter>

namespace skin {

namespace {

struct DecodedPicture {
    bool found = false;
    QImage image;
};

// Decoding the 1024x700 lobby picture at every paint would cost more than the paint
// itself; the pictures never change while the program runs.
DecodedPicture ReadPicture(int id)
{
    QFile file(QStringLiteral(":/skin/%1.png").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    if (image.loadFromData(file.readAll(), "PNG")) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    }
    return {true, image};
}

const DecodedPicture& CachedPicture(int id)
{
    static QHash<int, DecodedPicture> cache;
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, ReadPicture(id));
    return *it;
}

} // namespace

bool LoadSkinImage(QImage* image, int id)
{
    if (image == nullptr)
        return false;
    *image = QImage();
    const DecodedPicture& picture = CachedPicture(id);
    if (!picture.found)
        return false;
    *image = picture.image;
    return true;
}

void DrawSkinImage(QImage& dc, const QImage& image, int x, int y, int width, int height)
{
    QPainter painter(&dc);
    if (!image.hasAlphaChannel())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(x, y, width, height), image);
}

QIcon LoadAppIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(IDI_APP).arg(size), QSize(size, size));
    return icon;
}

} // namespace skin
