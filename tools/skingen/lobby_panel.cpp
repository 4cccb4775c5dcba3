// The carved body of the lobby panel, its pillars and what hangs below it.
#include "colours.h"
#include "layout.h"
#include "lobby_outline.h"
#include "lobby_parts.h"
#include "ornaments.h"

#include <QLinearGradient>
#include <QPainter>

namespace skingen::lobby {

namespace {

void drawCloudRelief(QPainter& painter)
{
    // Low carved clouds over the whole lacquer face; most of them end up behind the browser,
    // the rest give the margins their texture.
    int row = 0;
    // Six rows from 196 to 566; odd rows are shifted by 76, half the pitch of 152, so the clouds
    // are staggered.
    for (qreal y = 196; y < 610; y += 74, ++row) {
        const qreal shift = (row % 2) * 76;
        for (qreal x = 40 + shift; x < 1000; x += 152) {
            // Only the motif's anchor point is tested, against the band widened by 40 on the left
            // and 10 above and below. In the row at 566 this drops the clouds from x = 268 to 876
            // and leaves just the one at 116.
            if (kNoticeBand.adjusted(-40, -10, 0, 10).contains(QPoint(int(x), int(y))))
                continue;
            drawCarved(painter, cloudMotif({x, y}, 8, row % 2 == 1), 2.2,
                       colour(tone::lacquerBright, 150), colour(tone::ink, 110),
                       colour(tone::lacquerGlow, 70));
        }
    }
}

void drawBeam(QPainter& painter)
{
    // Fits between the pillars' inner edges at 46 and 978, and ends at 172, where the browser
    // frame's outer edge begins.
    const QRectF beam(46, 134, 932, 38);
    QLinearGradient ground(beam.topLeft(), beam.bottomLeft());
    ground.setColorAt(0, colour(tone::lacquerNight));
    ground.setColorAt(1, colour(tone::lacquerDeep));
    painter.fillRect(beam, ground);
    painter.fillRect(QRectF(beam.left(), beam.top() + 4, beam.width(), 2), colour(tone::goldDark));
    painter.fillRect(QRectF(beam.left(), beam.bottom() - 5, beam.width(), 2),
                     colour(tone::goldDark));
    drawFretBand(painter, QRectF(beam.left() + 6, beam.top() + 11, beam.width() - 12, 16),
                 colour(tone::gold, 210));
}

} // namespace

// Fills and outlines a piece with the ink width that the hard mask allows for. With Qt::NoBrush it
// draws the outline alone, which callers use to renew a line they have painted over. The painter's
// own pen and brush are restored afterwards.
void fillPiece(QPainter& painter, const QPainterPath& piece, const QBrush& brush)
{
    painter.save();
    painter.setBrush(brush);
    painter.setPen(
        QPen(colour(tone::ink), kOutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(piece);
    painter.restore();
}

void drawPanel(QPainter& painter)
{
    const QPainterPath body = bodyPath();
    QLinearGradient ground(0, 134, 0, 626);
    ground.setColorAt(0.0, colour(0xff741a1c));
    ground.setColorAt(0.5, colour(tone::lacquer));
    ground.setColorAt(1.0, colour(tone::lacquerDeep));
    fillPiece(painter, body, ground);

    painter.save();
    // The strokes below are centred on the path, so the clip leaves only their inner halves: 6.5,
    // 5.5 and 3.5 wide. Each narrower stroke covers the middle of the one before, and what remains
    // is gold from 3.5 to 5.5 inside the edge with a dark gold line beyond it. Drawing them in
    // another order would hide the gold.
    painter.setClipPath(body);
    drawCloudRelief(painter);
    // Inlaid gold line following the cusped edge, a few pixels in.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour(tone::goldDark), 13));
    painter.drawPath(body);
    painter.setPen(QPen(colour(tone::gold), 11));
    painter.drawPath(body);
    painter.setPen(QPen(colour(tone::lacquerDeep), 7));
    painter.drawPath(body);
    painter.restore();
    // The clipped strokes covered the inner half of the ink line, so it is drawn again, now that
    // restore has lifted the clip.
    fillPiece(painter, body, Qt::NoBrush);
    drawBeam(painter);
}

void drawPillars(QPainter& painter)
{
    for (const bool right : {false, true}) {
        const QPainterPath pillar = pillarPath(right);
        const QRectF box = pillar.boundingRect();
        // Shading across the width makes the flat pillar look round. It is taken from the bounding
        // box and not mirrored, so both pillars are lit from the same side.
        QLinearGradient round(box.topLeft(), box.topRight());
        round.setColorAt(0.0, colour(tone::lacquerNight));
        round.setColorAt(0.35, colour(0xffa02420));
        round.setColorAt(0.55, colour(tone::lacquerBright));
        round.setColorAt(1.0, colour(tone::lacquerNight));
        fillPiece(painter, pillar, round);
        // The bands cover 132 to 148 and 602 to 618. The plinth starts at 614 and is painted
        // afterwards, so it hides the foot of the lower band.
        for (const qreal y : {box.top() + 4, box.bottom() - 22}) {
            QLinearGradient band(box.left(), 0, box.right(), 0);
            band.setColorAt(0.0, colour(tone::goldDeep));
            band.setColorAt(0.4, colour(tone::goldLight));
            band.setColorAt(1.0, colour(tone::goldDeep));
            painter.fillRect(QRectF(box.left() + 1, y, box.width() - 2, 16), band);
            painter.fillRect(QRectF(box.left() + 1, y + 6, box.width() - 2, 3),
                             colour(tone::lacquerDeep));
        }

        QLinearGradient stone(0, 614, 0, 648);
        stone.setColorAt(0.0, colour(tone::gold));
        stone.setColorAt(0.3, colour(tone::goldDark));
        stone.setColorAt(1.0, colour(tone::goldDeep));
        fillPiece(painter, plinthPath(right), stone);
    }
}

void drawHangings(QPainter& painter)
{
    QLinearGradient apronGround(0, 606, 0, 650);
    apronGround.setColorAt(0.0, colour(tone::lacquer));
    apronGround.setColorAt(1.0, colour(tone::lacquerNight));
    const QPainterPath apron = apronPath();
    fillPiece(painter, apron, apronGround);
    painter.save();
    // The same inlay method as in drawPanel: the halves left inside the clip are 3.5 and 1.5 wide,
    // so a gold line shows between 1.5 and 3.5 from the edge, and the ink outline is then renewed.
    painter.setClipPath(apron);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour(tone::gold), 7));
    painter.drawPath(apron);
    painter.setPen(QPen(colour(tone::lacquerDeep), 3));
    painter.drawPath(apron);
    painter.restore();
    fillPiece(painter, apron, Qt::NoBrush);
    drawCarved(painter, cloudMotif({506, 626}, 7), 2.4, colour(tone::gold), colour(tone::ink),
               colour(tone::goldLight));

    // These points must match the tassels in outlinePieces, or the mask will cut them off.
    for (const QPointF top : {QPointF(96, 622), QPointF(928, 622)}) {
        QLinearGradient silk(top.x() - 9, 0, top.x() + 9, 0);
        silk.setColorAt(0.0, colour(tone::lacquerDeep));
        silk.setColorAt(0.5, colour(0xffc4302a));
        silk.setColorAt(1.0, colour(tone::lacquerDeep));
        fillPiece(painter, tasselPath(top), silk);
        painter.setPen(QPen(colour(tone::gold), 1.4));
        painter.setBrush(colour(tone::goldDark));
        // Bead and knot are already part of the filled path; these smaller gold discs are laid at
        // their centres, 46 and 24 below the top.
        painter.drawEllipse(top + QPointF(0, 46), 4, 4);
        painter.drawEllipse(top + QPointF(0, 24), 3.5, 3.5);
        painter.setPen(QPen(colour(tone::lacquerNight, 150), 1));
        // Five threads fan out like the fringe: the outer ones go from 3.2 to 5.6 off the middle,
        // inside a fringe that widens from 5 to 8.
        for (int i = -2; i <= 2; ++i)
            painter.drawLine(top + QPointF(i * 1.6, 54), top + QPointF(i * 2.8, 70));
    }

    for (const QPointF top : {QPointF(8, 82), QPointF(1016, 82)}) {
        // The gradient is exactly as wide as the bell's mouth, 9 to each side, with its highlight
        // left of the middle.
        QLinearGradient bronze(top.x() - 9, 0, top.x() + 9, 0);
        bronze.setColorAt(0.0, colour(tone::goldDeep));
        bronze.setColorAt(0.4, colour(tone::goldLight));
        bronze.setColorAt(1.0, colour(tone::goldDark));
        fillPiece(painter, bellPath(top), bronze);
    }
}

} // namespace skingen::lobby
