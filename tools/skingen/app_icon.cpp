/*
 * Paints a square icon as vectors on a transparent image, taking its proportions from the
 * requested size. makeAppIcon works out the rim width, has drawTile lay down the nested tile, then
 * centres one character over it and paints it in gold. The tile has to come first because the
 * lettering lies on top of it.
 */
#include "app_icon.h"

#include "colours.h"
#include "ornaments.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace skingen {

namespace {

void drawTile(QPainter& painter, const QRectF& tile, qreal radius, qreal rim)
{
    QRadialGradient lacquer(tile.center() - QPointF(tile.width() * 0.15, tile.height() * 0.2),
                            tile.width() * 0.8);
    lacquer.setColorAt(0.0, colour(0xffb8302a));
    lacquer.setColorAt(0.6, colour(tone::lacquerBright));
    lacquer.setColorAt(1.0, colour(tone::lacquerDeep));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(tone::ink));
    painter.drawRoundedRect(tile, radius, radius);
    QLinearGradient metal(tile.topLeft(), tile.bottomRight());
    metal.setColorAt(0.0, colour(tone::goldLight));
    metal.setColorAt(0.5, colour(tone::gold));
    metal.setColorAt(1.0, colour(tone::goldDark));
    const qreal edge = qMax<qreal>(0.5, rim * 0.4);
    // Each rectangle covers the middle of the one before, leaving borders of ink and gold. At size
    // 256 the rim is 16 and the ink edge 6.4, so the corner radii run 51.2, 44.8 and 28.8 and the
    // corners stay concentric.
    const QRectF gold = tile.adjusted(edge, edge, -edge, -edge);
    painter.setBrush(metal);
    painter.drawRoundedRect(gold, radius - edge, radius - edge);
    const QRectF face = gold.adjusted(rim, rim, -rim, -rim);
    painter.setBrush(lacquer);
    painter.drawRoundedRect(face, qMax<qreal>(0, radius - edge - rim),
                            qMax<qreal>(0, radius - edge - rim));
}

} // namespace

QImage makeAppIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, size, size);
    const qreal rim = qMax<qreal>(1, size / 16.0);
    drawTile(painter, tile, size * 0.2, rim);
    // The character fills most of the face; at 16 pixels it is still a clear three-stroke mark.
    const QRectF face = tile.adjusted(rim * 1.6, rim * 1.6, -rim * 1.6, -rim * 1.6);
    // The lacquer starts 1.4 rims in (1.5 pixels at size 16), so an inset of 1.6 rims keeps this
    // box inside it.
    const QPainterPath glyph =
        centredText(QStringLiteral("凡"), chineseFont(int(face.height() * 0.88)), face);
    drawGoldLettering(painter, glyph, qMax<qreal>(0.6, size / 40.0), colour(tone::goldLight),
                      colour(tone::gold), size / 20.0);
    return icon;
}

} // namespace skingen
