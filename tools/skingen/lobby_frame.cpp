// The gold frame around the browser area and the four button slots above it.
#include "colours.h"
#include "layout.h"
#include "lobby_parts.h"
#include "ornaments.h"

#include <QLinearGradient>
#include <QPainter>

namespace skingen::lobby {

namespace {

// Grows the inner rectangle by 8 on each side, giving 611 x 387 with its corner at (287, 172).
QRectF frameOuter()
{
    return QRectF(kFrameInner).adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth);
}

void drawSunkenShadow(QPainter& painter, const QRectF& outer)
{
    // A soft dark halo so that the frame seems set into the lacquer.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Runs from the widest ring to the narrowest while alpha climbs from 18 to 54. The rings are
    // one step apart but two wide, so they overlap and darken towards the frame. The uneven
    // offsets push the shadow down: the widest ring reaches 5 above the frame and 10 below it.
    for (int i = 7; i >= 1; --i) {
        painter.setPen(QPen(colour(tone::ink, 18 + (7 - i) * 6), 2));
        painter.drawRoundedRect(outer.adjusted(-i, -i + 2, i, i + 3), 4 + i, 4 + i);
    }
    painter.restore();
}

void drawSlots(QPainter& painter)
{
    const QRectF row(kFrameInner.left(), kSlotTop, kFrameInner.width(), kSlotSize.height());
    QLinearGradient groove(row.topLeft(), row.bottomLeft());
    groove.setColorAt(0.0, colour(tone::ink));
    groove.setColorAt(1.0, colour(tone::lacquerNight));
    painter.fillRect(row, groove);
    for (int i = 0; i < 4; ++i) {
        // The slots lie 149 apart and are 148 wide; the inset of 2 widens the one-pixel gap so
        // that the groove shows around each.
        const QRectF slot = QRectF(slotRect(i)).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(colour(tone::goldDeep), 1));
        painter.setBrush(colour(tone::lacquerNight));
        painter.drawRoundedRect(slot, 5, 5);
    }
    // Gold rule between the slots and the browser.
    const int ruleY = kSlotTop + kSlotSize.height();
    // The slots end at 220 and the browser starts at 222, so the gold rule and the ink line under
    // it fill exactly the two rows between.
    painter.fillRect(QRect(kFrameInner.left(), ruleY, kFrameInner.width(), 1),
                     colour(tone::goldDark));
    painter.fillRect(QRect(kFrameInner.left(), ruleY + 1, kFrameInner.width(), 1),
                     colour(tone::ink));
}

void drawCornerCaps(QPainter& painter, const QRectF& outer)
{
    const QPointF corners[] = {outer.topLeft(), outer.topRight(), outer.bottomLeft(),
                               outer.bottomRight()};
    for (const QPointF& c : corners) {
        // The highlight is moved up and left of the corner, so the metal seems lit from there.
        QRadialGradient metal(c - QPointF(2, 2), 9);
        metal.setColorAt(0.0, colour(tone::goldLight));
        metal.setColorAt(0.6, colour(tone::gold));
        metal.setColorAt(1.0, colour(tone::goldDark));
        painter.setPen(QPen(colour(tone::ink), 1.5));
        painter.setBrush(metal);
        QPolygonF diamond{c + QPointF(0, -10), c + QPointF(10, 0), c + QPointF(0, 10),
                          c + QPointF(-10, 0)};
        painter.drawPolygon(diamond);
        painter.setBrush(colour(tone::lacquerBright));
        painter.drawEllipse(c, 3, 3);
    }
}

} // namespace

void drawBrowserFrame(QPainter& painter)
{
    const QRectF outer = frameOuter();
    drawSunkenShadow(painter, outer);
    // This fill covers the whole inside, including the part of the shadow that falls there, so the
    // slots can only be drawn after it. The caps come last to sit on top of the frame's corners.
    painter.fillRect(kFrameInner, colour(tone::ink));
    drawSlots(painter);
    drawGoldFrame(painter, outer, kFrameWidth, 3);
    drawCornerCaps(painter, outer);
}

} // namespace skingen::lobby
