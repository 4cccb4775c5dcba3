// The left column of the lobby: the title plaque and a round moon window with a landscape.
#include "colours.h"
#include "lobby_parts.h"
#include "ornaments.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace skingen::lobby {

namespace {

// The plaque runs from x = 50 to 278, so its middle is 164, the x of kMoonCentre. Move both
// together to keep the column aligned; the window's opening starts at y = 330, 22 below the
// plaque.
constexpr QRectF kPlaque(50, 182, 228, 126);
constexpr QPointF kMoonCentre(164, 440);
constexpr qreal kMoonRadius = 110;

// One mountain range as a pure function of x: the same three numbers give the same ridge on each
// run, and ridgeY, peakX and shape agree with each other because the latter two sample the first.
struct Range {
    qreal baseY, height, phase;

    // Height of the ridge line at x: a few summed waves, so the peaks look irregular.
    qreal ridgeY(qreal x) const
    {
        // The three waves have unrelated frequencies, so the peaks do not visibly repeat. Their
        // weights add up to 0.97, which keeps the ridge between baseY - height and baseY.
        const qreal t = x * 0.045 + phase;
        const qreal wave = qSin(t) * 0.55 + qSin(t * 2.3 + 1.7) * 0.3 + qSin(t * 5.1) * 0.12;
        return baseY - height * (0.5 + 0.5 * wave);
    }

    // x of the highest point between left and right.
    qreal peakX(qreal left, qreal right) const
    {
        // A smaller y is higher on the canvas. The strict comparison keeps the leftmost of equal
        // peaks, and the result is exact only to the sampling step of 1.
        qreal best = left;
        for (qreal x = left; x <= right; x += 1) {
            if (ridgeY(x) < ridgeY(best))
                best = x;
        }
        return best;
    }

    // The range as a closed shape down to the bottom of the window.
    QPainterPath shape(qreal left, qreal right) const
    {
        QPainterPath path;
        // The bottom edge at 700 lies far below the window, whose lowest point is 550, so the clip
        // hides it.
        path.moveTo(left, 700);
        // With the window's 54 to 274 the steps of 2 end exactly on the right edge; an odd width
        // would leave the last ridge point 1 short of it.
        for (qreal x = left; x <= right; x += 2)
            path.lineTo(x, ridgeY(x));
        path.lineTo(right, 700);
        path.closeSubpath();
        return path;
    }
};

QPainterPath pagoda(QPointF base)
{
    // Three stacked eaves and a spire, in silhouette.
    QPainterPath path;
    // y is the foot of the current storey. It climbs by 10 while the half width shrinks from 13 to
    // 10 to 7, so the spire stands on base - 30 and ends at base - 40.
    qreal y = base.y();
    qreal halfWidth = 13;
    for (int storey = 0; storey < 3; ++storey) {
        path.addRect(QRectF(base.x() - halfWidth * 0.55, y - 8, halfWidth * 1.1, 8));
        QPolygonF eave{QPointF(base.x() - halfWidth - 3, y - 6), QPointF(base.x(), y - 12),
                       QPointF(base.x() + halfWidth + 3, y - 6)};
        path.addPolygon(eave);
        // addPolygon leaves the outline open, so it is closed here before the next storey is
        // added.
        path.closeSubpath();
        y -= 10;
        halfWidth -= 3;
    }
    path.addRect(QRectF(base.x() - 0.8, y - 10, 1.6, 10));
    return path;
}

void drawSky(QPainter& painter, const QRectF& box)
{
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    sky.setColorAt(0.0, colour(0xff16050a));
    sky.setColorAt(0.55, colour(0xff3c0f14));
    sky.setColorAt(0.8, colour(0xff7a2a1e));
    sky.setColorAt(1.0, colour(0xff3a0c0e));
    painter.fillRect(box, sky);

    const QPointF moon(kMoonCentre + QPointF(34, -46));
    // The halo fades to zero alpha at its rim so no edge shows. It reaches past the round window,
    // whose clip cuts it off.
    QRadialGradient halo(moon, 70);
    halo.setColorAt(0.0, colour(tone::goldLight, 120));
    halo.setColorAt(0.4, colour(tone::gold, 40));
    halo.setColorAt(1.0, colour(tone::gold, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(moon, 70, 70);
    QRadialGradient disc(moon - QPointF(6, 6), 30);
    disc.setColorAt(0.0, colour(tone::moon));
    disc.setColorAt(1.0, colour(0xffe8c37a));
    painter.setBrush(disc);
    painter.drawEllipse(moon, 25, 25);
}

void drawLandscape(QPainter& painter, const QRectF& box)
{
    // The ranges are painted from far to near, each darker and lower than the one before, so the
    // order of these steps makes the depth. The mist has to come after the far range and before
    // the middle one.
    const qreal l = box.left();
    const qreal r = box.right();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(0xff5a1a1c));
    painter.drawPath(Range{470, 70, 0.4}.shape(l, r));
    // Mist between the ranges.
    QLinearGradient mist(0, 440, 0, 500);
    mist.setColorAt(0.0, colour(tone::goldLight, 0));
    mist.setColorAt(0.6, colour(tone::goldLight, 46));
    mist.setColorAt(1.0, colour(tone::goldLight, 0));
    painter.fillRect(QRectF(l, 440, box.width(), 60), mist);
    painter.setBrush(colour(0xff3a0c10));
    painter.drawPath(Range{510, 64, 2.1}.shape(l, r));
    painter.setBrush(colour(0xff1a0406));
    const Range near{552, 44, 4.2};
    painter.drawPath(near.shape(l, r));
    // The search stays 50 units inside the box, from x = 104 to 224, so the pagoda does not end up
    // against the round rim.
    const qreal pagodaX = near.peakX(l + 50, r - 50);
    // The foot is sunk 3 units into the ridge, and the shared brush merges the pagoda with the
    // hill, so no gap shows where the ground slopes.
    painter.drawPath(pagoda(QPointF(pagodaX, near.ridgeY(pagodaX) + 3)));
    painter.setBrush(Qt::NoBrush);
    drawCarved(painter, cloudMotif({96, 470}, 7), 2, colour(tone::goldLight, 170),
               colour(tone::ink, 80), colour(tone::moon, 60));
    drawCarved(painter, cloudMotif({140, 520}, 6, true), 1.8, colour(tone::goldLight, 150),
               colour(tone::ink, 80), colour(tone::moon, 50));
}

void drawCornerCurls(QPainter& painter, const QRectF& box)
{
    const qreal s = 6;
    const QPointF corners[] = {box.topLeft() + QPointF(18, 15), box.topRight() + QPointF(-18, 15),
                               box.bottomLeft() + QPointF(18, -19),
                               box.bottomRight() + QPointF(-18, -19)};
    // Odd entries are the right-hand corners and get the mirrored motif. Its tail reaches 2.9 * 6
    // = 17.4 units sideways, so it points inwards on both sides.
    for (int i = 0; i < 4; ++i) {
        drawCarved(painter, cloudMotif(corners[i], s, i % 2 == 1).translated(0, -s * 0.4), 1.8,
                   colour(tone::gold), colour(tone::ink), colour(tone::goldLight));
    }
}

} // namespace

void drawTitle(QPainter& painter)
{
    QLinearGradient ground(kPlaque.topLeft(), kPlaque.bottomLeft());
    ground.setColorAt(0.0, colour(tone::lacquerDeep));
    ground.setColorAt(1.0, colour(tone::lacquerNight));
    QPainterPath plaque;
    plaque.addRoundedRect(kPlaque, 10, 10);
    fillPiece(painter, plaque, ground);
    drawGoldFrame(painter, kPlaque, 7, 10);
    drawCornerCurls(painter, kPlaque.adjusted(7, 7, -7, -7));

    QFont font = chineseFont(84);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    const QPainterPath title =
        centredText(QStringLiteral("奥凡"), font, kPlaque.adjusted(0, -6, 0, -6));
    // A warm glow behind the lettering lifts it off the dark plaque.
    QRadialGradient glow(kPlaque.center(), 100);
    glow.setColorAt(0.0, colour(tone::lacquerGlow, 120));
    glow.setColorAt(1.0, colour(tone::lacquerGlow, 0));
    painter.fillRect(kPlaque.adjusted(8, 8, -8, -8), glow);
    drawGoldLettering(painter, title, 3, colour(tone::goldLight), colour(0xffb07a26), 3);
}

void drawMoonWindow(QPainter& painter)
{
    const QRectF box(kMoonCentre.x() - kMoonRadius, kMoonCentre.y() - kMoonRadius, 2 * kMoonRadius,
                     2 * kMoonRadius);
    QPainterPath window;
    window.addEllipse(box);
    painter.save();
    painter.setClipPath(window);
    drawSky(painter, box);
    drawLandscape(painter, box);
    // The clip ends here because the rims reach outside the circle.
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    // The ink ring covers radius 106 to 120 and so hides the picture's edge at 110. The narrower
    // gold rings that follow must stay on top of it and inside its width.
    painter.setPen(QPen(colour(tone::ink), 14));
    painter.drawEllipse(box.adjusted(-3, -3, 3, 3));
    painter.setPen(QPen(colour(tone::goldDark), 9));
    painter.drawEllipse(box.adjusted(-3, -3, 3, 3));
    painter.setPen(QPen(colour(tone::gold), 5));
    painter.drawEllipse(box.adjusted(-4, -4, 4, 4));
    painter.setPen(QPen(colour(tone::goldLight), 1.5));
    painter.drawEllipse(box.adjusted(-6, -6, 6, 6));
    painter.setPen(QPen(colour(tone::ink, 200), 1.5));
    painter.drawEllipse(box.adjusted(-1, -1, 1, 1));
}

} // namespace skingen::lobby
