// The tiled roof over the lobby panel, with its gold ridge, scrolls and flaming pearl.
#include "colours.h"
#include "lobby_outline.h"
#include "lobby_parts.h"
#include "ornaments.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace skingen::lobby {

namespace {

// The tile rows and the roof's vertical gradient both span this range of 82 units. The eave trim,
// the hips and the round tile ends carry their own coordinates and do not follow a change here.
constexpr qreal kRidgeY = 58;
constexpr qreal kEaveY = 140;

// Tile rows fan out from the ridge to the eave.
void drawTileRows(QPainter& painter)
{
    // The rows begin and end outside the 1024-wide canvas and overrun the roof, so they rely on
    // the clip that drawRoof sets.
    for (qreal x = -40; x <= 1064; x += 14) {
        const QPointF bottom(x, kEaveY);
        // Pulls the ridge end towards the centre line x = 512, to 0.56 of its distance: a row that
        // meets the eave at x = 100 starts at 512 - 412 * 0.56 = 281.28.
        const QPointF top(512 + (x - 512) * 0.56, kRidgeY);
        painter.setPen(QPen(colour(tone::ink, 190), 2.4));
        painter.drawLine(top, bottom);
        painter.setPen(QPen(colour(0xff7a2024, 120), 2));
        painter.drawLine(top + QPointF(4, 0), bottom + QPointF(6, 0));
    }
    painter.setPen(QPen(colour(tone::ink, 60), 1));
    for (qreal y = kRidgeY + 10; y < kEaveY; y += 11)
        painter.drawLine(QPointF(0, y), QPointF(1024, y));
}

void drawEave(QPainter& painter)
{
    // Gold trim along the eave and a row of round tile ends.
    painter.setBrush(Qt::NoBrush);
    QPainterPath eave;
    // The right half mirrors the left by hand: matching x values add up to 1024, as 6 and 1018 or
    // 100 and 924. Keep that sum when moving a point.
    eave.moveTo(6, 82);
    eave.cubicTo(16, 106, 42, 126, 100, 136);
    eave.lineTo(924, 136);
    eave.cubicTo(982, 126, 1008, 106, 1018, 82);
    painter.setPen(QPen(colour(tone::ink), 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(eave);
    // The narrower pen on the same path leaves (8 - 4.5) / 2 = 1.75 of ink showing on both sides.
    painter.setPen(QPen(colour(tone::gold), 4.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(eave);
    painter.setPen(QPen(colour(tone::goldLight), 1.2));
    painter.drawPath(eave.translated(0, -1.5));
    // Steps of 25 from 112 to 912 give 33 tile ends, spread evenly about x = 512.
    for (qreal x = 112; x <= 912; x += 25) {
        painter.setPen(QPen(colour(tone::ink), 1.5));
        painter.setBrush(colour(tone::goldDark));
        painter.drawEllipse(QPointF(x, 128), 6, 6);
        painter.setBrush(colour(tone::lacquerBright));
        painter.drawEllipse(QPointF(x, 128), 3, 3);
    }
}

void drawHips(QPainter& painter)
{
    // The sloping ridges from the ridge ends down to the upturned tips.
    QPainterPath left;
    left.moveTo(232, 59);
    left.cubicTo(150, 63, 70, 83, 6, 79);
    // Maps x to 1024 - x, so the ridge end at 232 lands on 792 and the right hip follows a change
    // to the left one.
    const QPainterPath right = QTransform(-1, 0, 0, 1, 1024, 0).map(left);
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath& hip : {left, right}) {
        painter.setPen(QPen(colour(tone::ink), 7, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(hip);
        painter.setPen(QPen(colour(tone::gold), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(hip);
        painter.setPen(QPen(colour(tone::goldLight), 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(hip.translated(0, -1.2));
    }
}

void drawRidge(QPainter& painter)
{
    const QPainterPath ridge = ridgePath();
    const QRectF box = ridge.boundingRect();
    QLinearGradient metal(box.topLeft(), box.bottomLeft());
    metal.setColorAt(0.0, colour(tone::goldLight));
    metal.setColorAt(0.5, colour(tone::gold));
    metal.setColorAt(1.0, colour(tone::goldDeep));
    fillPiece(painter, ridge, metal);
    painter.fillRect(box.adjusted(10, 5, -10, -5), colour(tone::lacquerDeep));
    drawFretBand(painter, box.adjusted(12, 6, -12, -6), colour(tone::gold));

    for (const bool right : {false, true}) {
        const QPainterPath curl = ridgeEndCurl(right);
        const QRectF c = curl.boundingRect();
        // Both curls are shaded from their upper left, so the light falls from one side although
        // the shapes face different ways.
        QLinearGradient shine(c.topLeft(), c.bottomRight());
        shine.setColorAt(0.0, colour(tone::goldLight));
        shine.setColorAt(1.0, colour(tone::goldDark));
        fillPiece(painter, curl, shine);
    }
}

void drawPearl(QPainter& painter)
{
    QLinearGradient flame(0, 0, 0, 44);
    flame.setColorAt(0.0, colour(tone::goldLight));
    flame.setColorAt(0.6, colour(tone::gold));
    flame.setColorAt(1.0, colour(tone::goldDark));
    fillPiece(painter, pearlPath(), flame);
    // The bright centre sits 4 units up and left of the ball's own centre, which makes it look
    // round and lit from above.
    QRadialGradient pearl(QPointF(508, 22), 12);
    pearl.setColorAt(0.0, colour(tone::moon));
    pearl.setColorAt(0.7, colour(0xffe0503a));
    pearl.setColorAt(1.0, colour(tone::lacquerBright));
    painter.setPen(QPen(colour(tone::ink), 1.5));
    painter.setBrush(pearl);
    painter.drawEllipse(QPointF(512, 26), 9, 9);
}

} // namespace

void drawRoof(QPainter& painter)
{
    const QPainterPath roof = roofPath();
    QLinearGradient tiles(0, kRidgeY, 0, kEaveY);
    tiles.setColorAt(0.0, colour(0xff4a1014));
    tiles.setColorAt(1.0, colour(0xff2a070a));
    fillPiece(painter, roof, tiles);
    // Only the tile rows are clipped to the roof. The clip has to go before the trim is drawn,
    // because the curls, hips and pearl would otherwise be cut at the outline.
    painter.save();
    painter.setClipPath(roof);
    drawTileRows(painter);
    painter.restore();
    drawEave(painter);
    drawHips(painter);
    drawRidge(painter);
    drawPearl(painter);
}

} // namespace skingen::lobby
