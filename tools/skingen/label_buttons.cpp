/*
 * Draws a lobby button over its own cut-out of the lobby background, so the plate's smoothed edges
 * blend into what surrounds it. lookFor picks the colours for the state, and makeLabelButton then
 * paints plate, hover glow, end curls and label in that order, each over the last. Coordinates are
 * logical ones relative to the slot, and drawLogical maps them to device pixels.
 */
#include "label_buttons.h"

#include "canvas.h"
#include "colours.h"
#include "layout.h"
#include "ornaments.h"
#include "platform/devicepixels.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace skingen {

namespace {

// Colours that change with the button state; the geometry is the same for each look apart from the
// press shift.
struct PlateLook {
    QRgb top, middle, bottom;
    QRgb rim;
    QRgb textTop, textBottom;
    int sheen; // alpha of the highlight along the upper edge
};

PlateLook lookFor(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover:
        return {0xffd23a26, 0xffa0201a, 0xff620e10, tone::goldLight, 0xfffff6d8, 0xfff0c060, 150};
    case ButtonState::Pressed:
        return {0xff2e0709, 0xff480d10, 0xff5a1214, tone::goldDark, 0xffd6b060, 0xff8a6428, 0};
    case ButtonState::Normal:
        // Leaves the switch for the return below, so the function yields a look for any value.
        break;
    }
    return {0xffa42a22, 0xff721618, 0xff480b0e, tone::gold, tone::goldLight, 0xffa87428, 90};
}

void drawPlate(QPainter& painter, const QRectF& plate, const PlateLook& look)
{
    QLinearGradient lacquer(plate.topLeft(), plate.bottomLeft());
    lacquer.setColorAt(0.0, colour(look.top));
    lacquer.setColorAt(0.5, colour(look.middle));
    lacquer.setColorAt(1.0, colour(look.bottom));
    painter.setPen(QPen(colour(tone::ink), 1));
    painter.setBrush(lacquer);
    painter.drawRoundedRect(plate, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour(look.rim), 1.4));
    painter.drawRoundedRect(plate.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    // The pressed look has a sheen of 0, which makes this line fully transparent.
    painter.setPen(QPen(colour(tone::goldLight, look.sheen), 1));
    painter.drawLine(plate.topLeft() + QPointF(8, 3.5), plate.topRight() + QPointF(-8, 3.5));
}

// Fades from alpha 70 at the centre to nothing at half the plate's width, 72 for a plate of 144.
// The inset of 3 keeps it off the rim, whose stroke ends 2.2 in from the plate's edge.
void drawGlow(QPainter& painter, const QRectF& plate)
{
    QRadialGradient glow(plate.center(), plate.width() / 2);
    glow.setColorAt(0.0, colour(0xffffc060, 70));
    glow.setColorAt(1.0, colour(0xffffc060, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRoundedRect(plate.adjusted(3, 3, -3, -3), 4, 4);
}

void drawEndCurls(QPainter& painter, const QRectF& plate, const PlateLook& look)
{
    const qreal y = plate.center().y() - 1;
    drawCarved(painter, cloudMotif({plate.left() + 15, y}, 3.2), 1.3, colour(look.rim),
               colour(tone::ink, 150), colour(tone::goldLight, 90));
    drawCarved(painter, cloudMotif({plate.right() - 15, y}, 3.2, true), 1.3, colour(look.rim),
               colour(tone::ink, 150), colour(tone::goldLight, 90));
}

} // namespace

QImage makeLabelButton(const QImage& lobbyBackground, int slot, const QString& label,
                       ButtonState state, qreal scale)
{
    // The background must be drawn at this same scale, since the slot is cut from it in device
    // pixels.
    const QRect device = platform::ToDevice(lobby::slotRect(slot), scale);
    QImage button =
        lobbyBackground.copy(device).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const PlateLook look = lookFor(state);
    const int shift = pressShift(state);
    // At scale 1 the half-pixel offset lets the one-pixel ink outline cover whole pixels: centred
    // on 1.5, it runs from 1 to 2. Plate, curls and label are all placed from this rectangle, so a
    // press moves them together.
    const QRectF plate = QRectF(1.5, 1.5, 144, 36).translated(shift, shift);
    QPainter painter(&button);
    // Both origins are passed because rounding the slot to device pixels can move its corner by a
    // fraction.
    drawLogical(painter, scale, lobby::slotRect(slot).topLeft(), device.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    drawPlate(painter, plate, look);
    // Comes before the curls and the label so that the glow doesn't tint their gold.
    if (state == ButtonState::Hover)
        drawGlow(painter, plate);
    drawEndCurls(painter, plate, look);
    QFont font = chineseFont(19);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    drawGoldLettering(painter, centredText(label, font, plate), 1.6, colour(look.textTop),
                      colour(look.textBottom));
    return button;
}

} // namespace skingen
