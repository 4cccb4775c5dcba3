#include "caption_strip.h"

#include "colours.h"
#include "platform/devicepixels.h"

#include <cmath>

namespace skingen {

namespace {

constexpr int kEndWidth = 5;
constexpr int kTileWidth = 20;

int logicalRow(int deviceRow, qreal scale)
{
    return int(std::floor(deviceRow / scale + 1e-6));
}

// The outer window edge and a faint gold bevel next to it; the rest joins the tile.
QColor endColumnShade(int column, int deviceRow, qreal scale)
{
    const QColor row = captionShade(deviceRow, scale);
    if (column == 0)
        return mix(row, colour(tone::ink), 0.6);
    if (column == 1)
        return mix(row, colour(tone::goldDark), logicalRow(deviceRow, scale) == 0 ? 0.5 : 0.22);
    return row;
}

QImage makeEnd(bool right, qreal scale)
{
    QImage end(platform::ToDevice(QSize(kEndWidth, kCaptionHeight), scale), QImage::Format_RGB32);
    for (int x = 0; x < end.width(); ++x) {
        const int fromEdge = right ? end.width() - 1 - x : x;
        const int column = int(std::floor(fromEdge / scale + 1e-6));
        for (int y = 0; y < end.height(); ++y)
            end.setPixelColor(x, y, endColumnShade(column, y, scale));
    }
    return end;
}

} // namespace

QColor captionShade(int deviceRow, qreal scale)
{
    // A lit top edge, a lacquer gradient into near black, and a thin gold rule at the bottom
    // where the browser begins.
    const int row = logicalRow(deviceRow, scale);
    if (row == 0)
        return QColor(0x6a, 0x30, 0x26);
    if (row == kCaptionHeight - 1)
        return QColor(0x7a, 0x5a, 0x2a);
    if (row == kCaptionHeight - 2)
        return QColor(0x0a, 0x02, 0x03);
    // The device row's middle, in logical rows: at scale 1 the row itself.
    const qreal middle = (deviceRow + 0.5) / scale - 0.5;
    const qreal t = qBound(0.0, (middle - 1) / (kCaptionHeight - 4), 1.0);
    return mix(QColor(0x4a, 0x16, 0x18), QColor(0x16, 0x05, 0x06), t);
}

QImage makeCaptionLeft(qreal scale)
{
    return makeEnd(false, scale);
}

QImage makeCaptionRight(qreal scale)
{
    return makeEnd(true, scale);
}

QImage makeCaptionTile(qreal scale)
{
    QImage tile(platform::ToDevice(QSize(kTileWidth, kCaptionHeight), scale), QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        const QColor shade = captionShade(y, scale);
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, shade);
    }
    return tile;
}

} // namespace skingen
