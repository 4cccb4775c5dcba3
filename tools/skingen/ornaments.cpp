/*
 * Builds ornaments and lettering as painter paths and strokes or fills them with layered colours
 * to look like carved or polished metal. The path builders only return geometry, so a caller can
 * move or mirror a shape before handing it to one of the drawing functions. Those paint from back
 * to front, shadow first and face last, and restore the painter's state before they return. Widths
 * and offsets are in the painter's own units, so the ornaments scale with its transform.
 */
#include "ornaments.h"

#include "colours.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace skingen {

namespace {

// An inward spiral starting on the circle of the given radius.
QPainterPath spiral(QPointF centre, qreal radius, qreal turns, qreal startAngle, int direction)
{
    QPainterPath path;
    // About 56 segments per turn keep the curve smooth: 1.15 turns give 64. turns must yield at
    // least one step, since t divides by this number.
    const int steps = int(56 * turns);
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        // The radius shrinks evenly to 0.22 of its start, so a curl of radius 7 ends at 1.54 and
        // leaves an open eye.
        const qreal r = radius * (1.0 - 0.78 * t);
        const qreal a = startAngle + direction * t * turns * 2 * M_PI;
        const QPointF p = centre + QPointF(r * qCos(a), r * qSin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

} // namespace

QPainterPath cloudMotif(QPointF centre, qreal size, bool mirrored)
{
    const qreal s = size;
    QPainterPath path;
    // Angles grow clockwise on screen (y points down); each curl starts at its lowest point.
    path.addPath(spiral({0, 0}, s, 1.15, M_PI / 2, -1));
    // The small curls also start on the base line: their centre lies at 0.42 s and their radius is
    // 0.58 s, which puts the lowest point at y = s.
    path.addPath(spiral({-1.25 * s, 0.42 * s}, 0.58 * s, 1.1, M_PI / 2, 1));
    path.addPath(spiral({1.25 * s, 0.42 * s}, 0.58 * s, 1.1, M_PI / 2, -1));
    QPainterPath base;
    base.moveTo(-1.25 * s, s);
    base.lineTo(1.25 * s, s);
    base.cubicTo(1.9 * s, s, 2.1 * s, 1.35 * s, 2.9 * s, 1.2 * s);
    path.addPath(base);
    QTransform t;
    // Qt applies the last added step first, so the motif is mirrored about its own centre and then
    // moved. In the other order the centre itself would be mirrored too.
    t.translate(centre.x(), centre.y());
    if (mirrored)
        t.scale(-1, 1);
    return t.map(path);
}

void drawCarved(QPainter& painter, const QPainterPath& path, qreal width, const QColor& face,
                const QColor& shadow, const QColor& light)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    const auto stroke = [&](const QColor& c, qreal dx, qreal dy, qreal w) {
        painter.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path.translated(dx, dy));
    };
    // The order matters: the face goes last and is the narrowest, so both edges stay visible. For
    // a width of 2 the strokes are 2.6, 2 and 1.6 wide.
    stroke(shadow, 0.8, 1.2, width + 0.6);
    stroke(light, -0.5, -0.7, width);
    stroke(face, 0, 0, width * 0.8);
    painter.restore();
}

void drawFretBand(QPainter& painter, const QRectF& band, const QColor& line)
{
    // Unit of five cells across and five down; the line is one cell wide.
    const qreal cell = band.height() / 5.0;
    // Five cells for the figure and one for the gap. The band needs a height above zero, because
    // this is also the step of the loop.
    const qreal unit = cell * 6;
    QPainterPath path;
    // Only whole units are drawn, and 0.01 absorbs rounding. A band 20 high and 100 wide has cells
    // of 4 and units of 24, so four units fit and the rest stays empty.
    for (qreal x = band.left() + cell * 0.5; x + unit <= band.right() + 0.01; x += unit) {
        const auto at = [&](qreal cx, qreal cy) {
            return QPointF(x + cx * cell, band.top() + cy * cell + cell * 0.5);
        };
        path.moveTo(at(0, 4));
        path.lineTo(at(0, 0));
        path.lineTo(at(4, 0));
        path.lineTo(at(4, 3));
        path.lineTo(at(2, 3));
        path.lineTo(at(2, 2));
        path.moveTo(at(0, 4));
        // Runs on to cell 6, where the next unit starts, so the bottom line is continuous.
        path.lineTo(at(6, 4));
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(line, cell * 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
    painter.restore();
}

void drawGoldFrame(QPainter& painter, const QRectF& outer, qreal width, qreal radius)
{
    const QRectF inner = outer.adjusted(width, width, -width, -width);
    QPainterPath ring;
    ring.addRoundedRect(outer, radius, radius);
    ring.addRoundedRect(inner, qMax<qreal>(0, radius - width), qMax<qreal>(0, radius - width));
    // With the odd-even rule the inner rectangle becomes a hole, so whatever is already painted
    // inside the frame stays visible.
    ring.setFillRule(Qt::OddEvenFill);

    QLinearGradient metal(outer.topLeft(), outer.bottomRight());
    metal.setColorAt(0.0, colour(tone::goldLight));
    metal.setColorAt(0.35, colour(tone::gold));
    metal.setColorAt(0.7, colour(tone::goldDark));
    metal.setColorAt(1.0, colour(tone::gold));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(metal);
    painter.drawPath(ring);
    painter.setBrush(Qt::NoBrush);
    // Bevel: lit outer edge, engraved middle groove, dark lip at the opening.
    painter.setPen(QPen(colour(tone::goldLight, 200), 1));
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), radius, radius);
    painter.setPen(QPen(colour(tone::goldDeep, 170), 1));
    const qreal mid = width / 2;
    painter.drawRoundedRect(outer.adjusted(mid, mid, -mid, -mid), radius, radius);
    painter.setPen(QPen(colour(tone::ink), 1.5));
    painter.drawRoundedRect(inner.adjusted(-0.5, -0.5, 0.5, 0.5), 0, 0);
    painter.setPen(QPen(colour(tone::ink, 220), 1.2));
    painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

QPainterPath centredText(const QString& text, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Measured from the glyph outlines, so the empty space a font reserves around its characters
    // does not push the text off centre.
    const QRectF ink = path.boundingRect();
    return path.translated(box.center() - ink.center());
}

void drawGoldLettering(QPainter& painter, const QPainterPath& glyphs, qreal outline,
                       const QColor& top, const QColor& bottom, qreal weight)
{
    const QRectF box = glyphs.boundingRect();
    const auto pen = [](const QBrush& brush, qreal width) {
        return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    painter.save();
    // Weight 0 must switch the pen off, because Qt draws a pen of width 0 as a one-pixel line.
    painter.setPen(weight > 0 ? pen(colour(tone::ink, 150), weight) : QPen(Qt::NoPen));
    painter.setBrush(colour(tone::ink, 150));
    painter.drawPath(glyphs.translated(outline * 0.6, outline));
    // A pen is centred on the contour, so half of it falls inside. With outline 3 and weight 3 it
    // is 9 wide and reaches 4.5 out; the gold stroke covers 1.5 of that and leaves 3 of ink.
    painter.setPen(pen(colour(tone::ink), outline * 2 + weight));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(glyphs);
    QLinearGradient metal(box.topLeft(), box.bottomLeft());
    metal.setColorAt(0.0, top);
    metal.setColorAt(0.55, mix(top, bottom, 0.45));
    // The two stops lie 0.01 apart, which makes a sharp step across the middle of the letters like
    // a reflection on metal.
    metal.setColorAt(0.56, mix(top, bottom, 0.7));
    metal.setColorAt(1.0, bottom);
    painter.setPen(weight > 0 ? pen(metal, weight) : QPen(Qt::NoPen));
    painter.setBrush(metal);
    painter.drawPath(glyphs);
    painter.restore();
}

QFont chineseFont(int pixelSize)
{
    // Qt substitutes another family when this one is not installed, so the generated pictures
    // depend on the font being present.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace skingen
