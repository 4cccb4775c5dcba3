/*
 * Loads PNG skin pictures for a device pixel ratio, draws them onto a frame and assembles the
 * application icon. A request goes through the cache; on a miss the file for the matching scale is
 * read and fitted to the exact ratio. Drawing works in device pixels, so a fitted picture is
 * copied without further scaling.
 */
#include "skin/skinimage.h"

#include "platform/devicepixels.h"
#include "skin/blit.h"
#include "skin/picturefit.h"
#include "skin/skinids.h"
#include "skin/skinscale.h"

#include <QFile>
#include <QHash>
#include <QIcon>
#include <QPainter>

namespace skin {

namespace {

// A missing file and one that does not decode are told apart: the second has found set but a null
// image.
struct DecodedPicture {
    bool found = false;
    QImage image;
};

DecodedPicture ReadPicture(int id, qreal scale)
{
    QFile file(QStringLiteral(":/skin/%1%2.png").arg(id).arg(PictureSuffix(scale)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    if (image.loadFromData(file.readAll(), "PNG")) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    }
    return {true, image};
}

DecodedPicture PictureForRatio(int id, qreal devicePixelRatio)
{
    const qreal scale = PictureScaleFor(devicePixelRatio);
    DecodedPicture picture = ReadPicture(id, scale);
    if (!picture.found || picture.image.isNull())
        return picture;
    // The picture at scale 1 defines the logical size, so at other scales it is read as well, just
    // for its dimensions.
    const QSize logicalSize =
        scale == 1.0 ? picture.image.size() : ReadPicture(id, 1.0).image.size();
    picture.image = FitPictureToRatio(picture.image, logicalSize, devicePixelRatio, kKeyColour);
    return picture;
}

// Decoding the lobby picture at every paint would cost more than the paint itself; the
// pictures never change while the program runs.
const DecodedPicture& CachedPicture(int id, qreal devicePixelRatio)
{
    // Failed lookups are stored too, so a missing picture is searched for once per ratio.
    static QHash<std::pair<int, qreal>, DecodedPicture> cache;
    const std::pair<int, qreal> key(id, devicePixelRatio);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, PictureForRatio(id, devicePixelRatio));
    return *it;
}

} // namespace

// True means that the file exists; the image can still be null if decoding failed. On a miss the
// image is left null, not with its former content.
bool LoadSkinImage(QImage* image, int id, qreal devicePixelRatio)
{
    if (image == nullptr)
        return false;
    *image = QImage();
    // The reference points into the cache, where a later insert may move entries, so the image is
    // copied out at once.
    const DecodedPicture& picture = CachedPicture(id, devicePixelRatio);
    if (!picture.found)
        return false;
    *image = picture.image;
    return true;
}

void DrawSkinImage(QImage& dc, const QImage& picture, const QPoint& topLeft)
{
    DrawSkinImageAtDevicePixel(dc, picture, platform::ToDevice(topLeft, dc.devicePixelRatio()));
}

void DrawSkinImageAtDevicePixel(QImage& dc, const QImage& picture, const QPoint& deviceTopLeft)
{
    QImage target = DevicePixels(dc);
    QPainter painter(&target);
    // Without alpha there is nothing to blend, so the pixels simply replace those below.
    if (!picture.hasAlphaChannel())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(deviceTopLeft, DevicePixels(picture));
}

QIcon LoadAppIcon()
{
    QIcon icon;
    // Size 16, for example, comes from :/icons/188-16.png.
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(IDI_APP).arg(size), QSize(size, size));
    return icon;
}

} // namespace skin
