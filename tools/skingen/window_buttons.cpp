/*
 * Paints the caption's minimise, restore and close buttons as one strip in which all three share a
 * state. The ground is filled first, the marks are drawn over it, and the separator columns are
 * written last. Ground and separators are set pixel by pixel in device coordinates, while the
 * marks use logical units and antialiasing.
 */
#include "window_buttons.h"

#include "canvas.h"
#include "caption_strip.h"
#include "colours.h"
#include "platform/devicepixels.h"

#include <QPainter>
#include <QPainterPath>

namespace skingen {

namespace {

constexpr int kWidth = 86;
// Each separator is one unit wide, so the first part covers 0 to 27 and the second 28 to 57, with
// their middles at 13.5 and 42.5.
constexpr int kSeparators[] = {27, 57};
// Centres of the three marks: the middle of each part between the separators.
constexpr qreal kMinimiseX = 13.5;
constexpr qreal kRestoreX = 42.5;
constexpr qreal kCloseX = 71.5;
constexpr qreal kMarkY = 14;

QColor groundShade(int deviceRow, ButtonState state, qreal scale)
{
    // The row is in device pixels, like captionShade's. A normal button keeps the caption shade
    // unchanged and so blends into the strip.
    const QColor base = captionShade(deviceRow, scale);
    switch (state) {
    case ButtonState::Hover:
        return mix(base, QColor(0xb0, 0x3a, 0x2c), 0.42);
    case ButtonState::Pressed:
        return mix(base, QColor(0x05, 0x01, 0x01), 0.55);
    case ButtonState::Normal:
        break;
    }
    return base;
}

QColor markColour(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover:
        return QColor(0xff, 0xf4, 0xd6);
    case ButtonState::Pressed:
        return QColor(0xb0, 0x94, 0x5c);
    case ButtonState::Normal:
        break;
    }
    return colour(tone::gold);
}

QPainterPath marks()
{
    QPainterPath path;
    path.moveTo(kMinimiseX - 5, kMarkY + 4);
    path.lineTo(kMinimiseX + 5, kMarkY + 4);
    // Restore: a back window peeking out above and right of a front one.
    path.moveTo(kRestoreX - 2, kMarkY - 3);
    // Only the visible edges of the back window are drawn; the line stops where the front one
    // would hide it, so nothing has to be painted over.
    path.lineTo(kRestoreX - 2, kMarkY - 5);
    path.lineTo(kRestoreX + 5, kMarkY - 5);
    path.lineTo(kRestoreX + 5, kMarkY + 2);
    path.lineTo(kRestoreX + 3, kMarkY + 2);
    path.addRect(QRectF(kRestoreX - 5, kMarkY - 2, 7, 7));
    path.moveTo(kCloseX - 4.5, kMarkY - 4.5);
    path.lineTo(kCloseX + 4.5, kMarkY + 4.5);
    // A new subpath, so the two diagonals of the cross are not joined by a line.
    path.moveTo(kCloseX + 4.5, kMarkY - 4.5);
    path.lineTo(kCloseX - 4.5, kMarkY + 4.5);
    return path;
}

void fillGround(QImage& image, ButtonState state, qreal scale)
{
    for (int y = 0; y < image.height(); ++y) {
        // The shade depends on the row alone, so it is worked out once per row. A new QImage holds
        // undefined pixels, which is why the whole image is covered.
        const QColor c = groundShade(y, state, scale);
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, c);
    }
}

void drawMarks(QImage& image, ButtonState state, qreal scale)
{
    QPainter painter(&image);
    drawLogical(painter, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the shadow and the marks together, so a pressed mark keeps its relief.
    painter.translate(pressShift(state), pressShift(state));
    painter.setBrush(Qt::NoBrush);
    const QPainterPath path = marks();
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1.6, Qt::SolidLine, Qt::SquareCap));
    painter.drawPath(path.translated(1, 1));
    painter.setPen(QPen(markColour(state), 1.6, Qt::SolidLine, Qt::SquareCap));
    painter.drawPath(path);
}

} // namespace

QImage makeWindowButtons(ButtonState state, qreal scale)
{
    QImage image(platform::ToDevice(QSize(kWidth, kCaptionHeight), scale), QImage::Format_RGB32);
    fillGround(image, state, scale);
    // Its painter is gone when the call returns, so the image can be written to directly below.
    drawMarks(image, state, scale);
    for (const int x : kSeparators) {
        // Written after the painting so that the columns hold exactly kKey, with no antialiased
        // blend. At scale 2 the separator at 27 fills columns 54 and 55; QRect's right() is
        // inclusive, hence the <= below.
        const QRect separator = platform::ToDevice(QRect(x, 0, 1, kCaptionHeight), scale);
        for (int column = separator.left(); column <= separator.right(); ++column) {
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(column, y, kKey);
        }
    }
    return image;
}

} // namespace skingen
