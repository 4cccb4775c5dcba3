#include "caption_strip.h"

#include "colours.h"

namespace skingen {

namespace {

constexpr int kEndWidth = 5;
constexpr int kTileWidth = 20;

// The outer window edge and a faint gold bevel next to it; the rest joins the tile.
QColor endColumnShade(int column, int y)
{
    const QColor row = captionShade(y);
    if (column == 0)
        return mix(row, colour(tone::ink), 0.6);
    if (column == 1)
        return mix(row, colour(tone::goldDark), y == 0 ? 0.5 : 0.22);
    return row;
}

QImage makeEnd(bool right)
{
    QImage end(kEndWidth, kCaptionHeight, QImage::Format_RGB32);
    for (int x = 0; x < kEndWidth; ++x) {
        const int fromEdge = right ? kEndWidth - 1 - x : x;
        for (int y = 0; y < kCaptionHeight; ++y)
            end.setPixelColor(x, y, endColumnShade(fromEdge, y));
    }
    return end;
}

} // namespace

QColor captionShade(int y)
{
    // A lit top edge, a lacquer gradient into near black, and a thin gold rule at the bottom
    // where the browser begins.
    if (y == 0)
        return QColor(0x6a, 0x30, 0x26);
    if (y == kCaptionHeight - 1)
        return QColor(0x7a, 0x5a, 0x2a);
    if (y == kCaptionHeight - 2)
        return QColor(0x0a, 0x02, 0x03);
    const qreal t = qreal(y - 1) / (kCaptionHeight - 4);
    return mix(QColor(0x4a, 0x16, 0x18), QColor(0x16, 0x05, 0x06), t);
}

QImage makeCaptionLeft()
{
    return makeEnd(false);
}

QImage makeCaptionRight()
{
    return makeEnd(true);
}

QImage makeCaptionTile()
{
    QImage tile(kTileWidth, kCaptionHeight, QImage::Format_RGB32);
    for (int y = 0; y < kCaptionHeight; ++y) {
        for (int x = 0; x < kTileWidth; ++x)
            tile.setPixelColor(x, y, captionShade(y));
    }
    return tile;
}

} // namespace skingen
