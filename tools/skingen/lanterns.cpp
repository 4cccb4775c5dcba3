/*
 * Paints one lantern button over a copy of its piece of the lobby background, then overwrites some
 * pixels with the key colour. The piece is cut out in device pixels, while the lantern is drawn in
 * logical coordinates measured from its own top-left corner. One set of colours per button state
 * feeds the drawing steps, which run from back to front. Keying has to come last, on the flattened
 * image, because anti-aliased painting over it would blend the key colour.
 */
#include "lanterns.h"

#include "canvas.h"
#include "colours.h"
#include "layout.h"
#include "platform/devicepixels.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace skingen {

namespace {

// With these radii the shade spans x 3 to 41 and y 7 to 37 of the 44 x 44 picture, which leaves
// room for the cap above and the tassel below.
constexpr QPointF kBodyCentre(22, 22);
constexpr qreal kBodyRx = 19;
constexpr qreal kBodyRy = 15;
// The close lantern's see-through corner: pixels with x + y at least this far out.
constexpr int kCornerDiagonal = 75;

// Core, body and edge are the shade's gradient stops from the middle outwards; metalLight to metal
// runs from top to bottom over the fittings.
struct LanternLook {
    QRgb core, body, edge;
    QRgb metalLight, metal;
    QRgb mark;
};

LanternLook lookFor(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover:
        return {0xffffd27a, 0xfff0562c, 0xffa41c16, tone::moon, tone::goldLight, 0xfffffbe8};
    case ButtonState::Pressed:
        return {0xffa02a1e, 0xff6a1212, 0xff32070a, tone::gold, tone::goldDark, 0xffc89a48};
    // Normal leaves the switch for the return below it, so a value outside the enumerators gets
    // the normal look too.
    case ButtonState::Normal:
        break;
    }
    return {0xffe8603a, 0xffb2261e, 0xff5e0c10, tone::goldLight, tone::gold, tone::goldLight};
}

QRectF bodyRect()
{
    return {kBodyCentre.x() - kBodyRx, kBodyCentre.y() - kBodyRy, 2 * kBodyRx, 2 * kBodyRy};
}

void drawHalo(QPainter& painter)
{
    // The radius of 22 just reaches the picture's sides, and the last stop is fully transparent,
    // so the glow ends without a visible rim.
    QRadialGradient halo(kBodyCentre, 22);
    halo.setColorAt(0.0, colour(0xffffb060, 150));
    halo.setColorAt(0.7, colour(0xffff8040, 50));
    halo.setColorAt(1.0, colour(0xffff8040, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(kBodyCentre, 22, 22);
}

void drawBody(QPainter& painter, const LanternLook& look)
{
    // The bright spot sits up and left of the centre. The shade's lower right rim lies beyond the
    // gradient's radius of 21 and simply keeps the edge colour.
    QRadialGradient glow(kBodyCentre - QPointF(3, 4), kBodyRx + 2);
    glow.setColorAt(0.0, colour(look.core));
    glow.setColorAt(0.55, colour(look.body));
    glow.setColorAt(1.0, colour(look.edge));
    painter.setPen(QPen(colour(tone::ink), 1.4));
    painter.setBrush(glow);
    painter.drawEllipse(bodyRect());
    // Ribs of the paper shade.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour(look.edge, 150), 1));
    for (const qreal rx : {6.0, 12.5})
        painter.drawEllipse(kBodyCentre, rx, kBodyRy - 0.5);
    painter.drawLine(kBodyCentre + QPointF(0, -kBodyRy), kBodyCentre + QPointF(0, kBodyRy));
}

void drawFittings(QPainter& painter, const LanternLook& look)
{
    // One gradient covers the whole height, so the cap at 3.5 is close to metalLight while the
    // lower band at 35.5 is already about four fifths of the way to metal.
    QLinearGradient metal(0, 0, 0, 44);
    metal.setColorAt(0.0, colour(look.metalLight));
    metal.setColorAt(1.0, colour(look.metal));
    painter.setPen(QPen(colour(tone::goldDark), 1.6));
    painter.drawLine(QPointF(22, 0), QPointF(22, 4));
    painter.setPen(QPen(colour(tone::ink), 1));
    painter.setBrush(metal);
    painter.drawRoundedRect(QRectF(13.5, 3.5, 17, 5), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(14.5, 35.5, 15, 4), 1.5, 1.5);
    // Tassel: a bead and a short red fringe.
    painter.setBrush(colour(0xffc4302a));
    painter.drawRect(QRectF(19.5, 40.5, 5, 3.5));
    painter.setBrush(metal);
    // Drawn after the fringe so that the bead covers the fringe's top edge.
    painter.drawEllipse(QPointF(22, 40.5), 1.8, 1.8);
}

void drawMark(QPainter& painter, LanternMark mark, const LanternLook& look)
{
    QPainterPath path;
    if (mark == LanternMark::Close) {
        path.moveTo(16, 16);
        path.lineTo(28, 28);
        path.moveTo(28, 16);
        path.lineTo(16, 28);
    } else {
        path.moveTo(15, 22.5);
        path.lineTo(29, 22.5);
    }
    painter.setBrush(Qt::NoBrush);
    // The same path is stroked twice: 5.2 of ink under 2.8 of the mark colour leaves an ink rim
    // 1.2 wide on each side.
    painter.setPen(QPen(colour(tone::ink), 5.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    painter.setPen(QPen(colour(look.mark), 2.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
}

// device is where the lantern's picture lies on the lobby's device pixels; a device pixel is
// keyed by where its top-left corner lies in the lantern's logical coordinates.
void keyCloseCorner(QImage& image, const QRect& device, QPoint topLeft, qreal scale)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Goes from picture pixel to lobby device pixel to logical lobby position, then to the
            // lantern's own coordinates. At scale 1 the pixel (43, 32) sums to 75 and is keyed,
            // while (43, 31) sums to 74 and stays.
            const qreal logicalX = (device.left() + x) / scale - topLeft.x();
            const qreal logicalY = (device.top() + y) / scale - topLeft.y();
            // The small tolerance keeps pixels exactly on the diagonal when dividing by a
            // fractional scale lands a hair below 75.
            if (logicalX + logicalY >= kCornerDiagonal - 1e-6)
                image.setPixel(x, y, kKey);
        }
    }
}

void keyFourCorners(QImage& image, const QRect& device, QPoint topLeft, qreal scale)
{
    const int r = lobby::kLanternSize.width() - 1;
    const int b = lobby::kLanternSize.height() - 1;
    for (const QPoint p : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)}) {
        // The corner pixel is converted at its place in the lobby, as the whole lantern is, so
        // both are rounded on the same grid; device is subtracted only when writing.
        const QRect corner = platform::ToDevice(QRect(topLeft + p, QSize(1, 1)), scale);
        // QRect's bottom and right are the last pixels inside it, hence the inclusive loops.
        for (int y = corner.top(); y <= corner.bottom(); ++y) {
            for (int x = corner.left(); x <= corner.right(); ++x)
                image.setPixel(x - device.left(), y - device.top(), kKey);
        }
    }
}

} // namespace

QImage makeLantern(const QImage& lobbyBackground, QPoint topLeft, LanternMark mark,
                   ButtonState state, qreal scale)
{
    const QRect device = platform::ToDevice(QRect(topLeft, lobby::kLanternSize), scale);
    QImage lantern =
        lobbyBackground.copy(device).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const LanternLook look = lookFor(state);
    {
        // The block ends the painter before the image it paints on is converted and replaced.
        QPainter painter(&lantern);
        drawLogical(painter, scale, topLeft, device.topLeft());
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves only what is drawn from here on; the copied background and the keyed pixels stay
        // where they are.
        painter.translate(pressShift(state), pressShift(state));
        if (state == ButtonState::Hover)
            drawHalo(painter);
        drawBody(painter, look);
        drawFittings(painter, look);
        drawMark(painter, mark, look);
    }
    // RGB32 has no transparency, so the key pixels written next are stored as plain opaque colour.
    lantern = lantern.convertToFormat(QImage::Format_RGB32);
    if (mark == LanternMark::Close)
        keyCloseCorner(lantern, device, topLeft, scale);
    else
        keyFourCorners(lantern, device, topLeft, scale);
    return lantern;
}

} // namespace skingen
