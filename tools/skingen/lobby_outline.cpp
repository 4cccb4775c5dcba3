/*
 * Describes the lobby window's shape as closed solids in logical coordinates and rasterises them
 * into a mask of skin and no skin. The panel code fills and strokes several of the same paths, so
 * a change to one of them moves both the art and the window's edge. Neighbouring pieces overlap on
 * purpose, which keeps gaps from opening between them in the mask. The shape is symmetrical about
 * x = 512 apart from the pearl's flame, partly by mirroring and partly by coordinates written out
 * in pairs.
 */
#include "lobby_outline.h"

#include "canvas.h"
#include "layout.h"
#include "platform/devicepixels.h"

#include <QPainter>
#include <QTransform>

namespace skingen::lobby {

namespace {

constexpr qreal kBodyTop = 134;
constexpr qreal kBodyBottom = 618;
constexpr qreal kBodyLeft = 30;
constexpr qreal kBodyRight = 994;

// Boolean union, so overlapping parts never cancel out whatever their winding.
QPainterPath unite(const QList<QPainterPath>& parts)
{
    QPainterPath result;
    // Starts from an empty path, so an empty list gives an empty path.
    for (const QPainterPath& part : parts)
        result = result.united(part);
    return result;
}

QPainterPath ellipse(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath rect(const QRectF& r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

QPainterPath polygon(const QPolygonF& points)
{
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// Mirror across the vertical centre line of the window.
QPainterPath mirrored(const QPainterPath& path)
{
    // Maps x to 1024 - x, so a pillar from 16 to 46 becomes one from 978 to 1008.
    return QTransform(-1, 0, 0, 1, kSize.width(), 0).map(path);
}

QPainterPath scallopedEdge()
{
    // Half-discs hanging from the bottom edge, like the cusps of a carved panel.
    QList<QPainterPath> lobes;
    const qreal pitch = 34;
    // The 27 lobes are 32 wide at a pitch of 34, which leaves notches of 2 between them. The first
    // starts at 61 and the last ends at 977, clear of both body corners; all reach down to 623.
    // The loop stops on x, so changing the pitch can make the two ends uneven.
    for (qreal x = kBodyLeft + 30; x < kBodyRight - 30; x += pitch)
        lobes << ellipse(QPointF(x + pitch / 2, kBodyBottom - 2), pitch / 2 - 1, 7);
    return unite(lobes);
}

} // namespace

QPainterPath roofPath()
{
    QPainterPath path;
    // Both halves are written out, not mirrored: each x on the left has a partner that adds up to
    // 1024 with it, such as 232 and 792. Change them in pairs. The eave's lower edge at 140
    // overlaps the body, which starts at 134.
    path.moveTo(232, 58);
    path.cubicTo(150, 62, 70, 82, 24, 94);
    path.lineTo(4, 78);
    path.cubicTo(14, 106, 42, 128, 100, 140);
    path.lineTo(924, 140);
    path.cubicTo(982, 128, 1010, 106, 1020, 78);
    path.lineTo(1000, 94);
    path.cubicTo(954, 82, 874, 62, 792, 58);
    path.closeSubpath();
    return path;
}

QPainterPath ridgePath()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(222, 42, 580, 18), 6, 6);
    return path;
}

QPainterPath ridgeEndCurl(bool right)
{
    // A horned scroll rising from the ridge end.
    QPainterPath path;
    // Drawn for the left end only; the right one is its mirror image.
    path.moveTo(236, 60);
    path.cubicTo(214, 60, 200, 50, 200, 34);
    path.cubicTo(200, 18, 214, 8, 228, 12);
    path.cubicTo(240, 16, 242, 30, 232, 34);
    path.cubicTo(224, 36, 220, 28, 224, 24);
    path.cubicTo(218, 30, 222, 42, 240, 42);
    path.closeSubpath();
    return right ? mirrored(path) : path;
}

QPainterPath pearlPath()
{
    // The flaming pearl on the ridge: a disc with three tongues of flame.
    QPainterPath flame;
    flame.moveTo(497, 30);
    flame.cubicTo(494, 16, 504, 8, 506, 2);
    flame.cubicTo(510, 8, 512, 4, 512, 0);
    flame.cubicTo(514, 6, 516, 6, 518, 2);
    flame.cubicTo(522, 10, 530, 16, 527, 30);
    flame.closeSubpath();
    // The small rectangle is the pearl's foot. It reaches from inside the disc, which ends at 38,
    // to 44, past the ridge's top at 42, and so joins the two.
    return unite({ellipse({512, 26}, 12, 12), flame, rect({500, 36, 24, 8})});
}

QPainterPath bodyPath()
{
    const QRectF body(kBodyLeft, kBodyTop, kBodyRight - kBodyLeft, kBodyBottom - kBodyTop);
    // Uniting removes the edge between rectangle and lobes, so a pen drawn along this path follows
    // the outer contour only.
    return rect(body).united(scallopedEdge());
}

QPainterPath pillarPath(bool right)
{
    // Ends at 624, ten below the top of the plinth, so the two stay joined.
    const QPainterPath path = rect({16, 128, 30, 496});
    return right ? mirrored(path) : path;
}

QPainterPath plinthPath(bool right)
{
    QPainterPath path;
    path.moveTo(12, 614);
    path.lineTo(50, 614);
    path.lineTo(56, 626);
    path.lineTo(56, 640);
    path.lineTo(50, 648);
    path.lineTo(12, 648);
    path.lineTo(6, 640);
    path.lineTo(6, 626);
    path.closeSubpath();
    return right ? mirrored(path) : path;
}

QPainterPath apronPath()
{
    // A carved apron under the middle of the panel: a large cloud lobe between smaller ones.
    QList<QPainterPath> lobes{rect({380, 606, 264, 18})};
    // Offsets and radii are read in parallel, so the two arrays and the loop's count of 7 must
    // change together. The outermost lobes reach 385 and 639, within the rectangle's 380 to 644,
    // and the middle one hangs lowest, to 648.
    const qreal offsets[] = {-112, -78, -42, 0, 42, 78, 112};
    const qreal radii[] = {9, 13, 17, 26, 17, 13, 9};
    for (int i = 0; i < 7; ++i)
        lobes << ellipse(QPointF(512 + offsets[i], 622), radii[i] + 6, radii[i]);
    return unite(lobes);
}

QPainterPath tasselPath(QPointF top)
{
    const QPolygonF knot{top + QPointF(0, 12), top + QPointF(12, 24), top + QPointF(0, 36),
                         top + QPointF(-12, 24)};
    const QPolygonF fringe{top + QPointF(-5, 51), top + QPointF(5, 51), top + QPointF(8, 72),
                           top + QPointF(-8, 72)};
    // The cord runs to 56 behind knot and bead and into the fringe, which starts at 51, so the
    // tassel holds together. It is 72 tall and from 622 ends at 694, leaving room for the outline
    // within the height of 700.
    return unite({rect({top.x() - 1.5, top.y(), 3, 56}), polygon(knot),
                  ellipse(top + QPointF(0, 46), 5, 5), polygon(fringe)});
}

QPainterPath bellPath(QPointF top)
{
    QPainterPath bell;
    bell.moveTo(top + QPointF(-4, 14));
    bell.cubicTo(top + QPointF(-4, 17), top + QPointF(-8, 24), top + QPointF(-9, 28));
    bell.lineTo(top + QPointF(9, 28));
    bell.cubicTo(top + QPointF(8, 24), top + QPointF(4, 17), top + QPointF(4, 14));
    bell.closeSubpath();
    return unite(
        {rect({top.x() - 1, top.y(), 2, 14}), bell, ellipse(top + QPointF(0, 30), 2.5, 2.5)});
}

QList<QPainterPath> outlinePieces()
{
    // The tassel and bell positions appear again in drawHangings. Moving them in one place only
    // would cut off painted art or leave unpainted shapes in the window.
    return {bodyPath(),
            apronPath(),
            pillarPath(false),
            pillarPath(true),
            plinthPath(false),
            plinthPath(true),
            tasselPath({96, 622}),
            tasselPath({928, 622}),
            bellPath({8, 82}),
            bellPath({1016, 82}),
            roofPath(),
            ridgePath(),
            ridgeEndCurl(false),
            ridgeEndCurl(true),
            pearlPath()};
}

// The brush fills each piece and the pen adds a rim. Half the pen's width of 4 falls outside the
// path, 2 pixels against the 1 that the ink line takes.
QImage hardMask(qreal scale, const QList<QPainterPath>& pieces)
{
    QImage mask(platform::ToDevice(kSize, scale), QImage::Format_Grayscale8);
    // A new QImage has undefined pixels, so the outside must be cleared first.
    mask.fill(0);
    QPainter painter(&mask);
    drawLogical(painter, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One pixel wider than the ink line, so its anti-aliased rim stays inside the skin.
    painter.setPen(QPen(Qt::white, kOutlineWidth + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    // Everything is drawn in white, so overlaps stay white and the order of the pieces does not
    // affect the mask.
    for (const QPainterPath& piece : pieces)
        painter.drawPath(piece);
    return mask;
}

} // namespace skingen::lobby
