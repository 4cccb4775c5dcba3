/*
 * Paints the empty plate of a caption button for one state and scale. The image is first filled
 * with the caption's shading, row by row in device pixels, and a rounded plate is then drawn over
 * it in logical units. Since the image has no alpha channel, that first pass is what shows around
 * the corners.
 */
#include "settings_ground.h"

#include "canvas.h"
#include "caption_strip.h"
#include "colours.h"
#include "platform/devicepixels.h"

#include <QLinearGradient>
#include <QPainter>

namespace skingen {

namespace {

constexpr QSize kSize{44, 19};
// The button sits five pixels below the top of the caption; its rounded corners show the
// caption's own shading.
constexpr int kTopInCaption = 5;

struct GroundLook {
    QColor top, bottom, rim;
};

GroundLook lookFor(ButtonState state)
{
    // Normal leaves the switch and takes the last return, which also serves as the fallback for an
    // unknown value.
    switch (state) {
    case ButtonState::Hover:
        return {QColor(0x8a, 0x7e, 0x7a), QColor(0x52, 0x46, 0x44), colour(tone::gold)};
    case ButtonState::Pressed:
        // Pressed is darker at the top than at the bottom, the reverse of the other states, so the
        // plate looks sunken.
        return {QColor(0x26, 0x20, 0x20), QColor(0x3a, 0x32, 0x31), colour(tone::goldDeep)};
    case ButtonState::Normal:
        break;
    }
    return {QColor(0x66, 0x5c, 0x5a), QColor(0x38, 0x30, 0x30), colour(tone::goldDark)};
}

} // namespace

QImage makeSettingsGround(ButtonState state, qreal scale)
{
    QImage image(platform::ToDevice(kSize, scale), QImage::Format_RGB32);
    const int top = platform::ToDevice(kTopInCaption, scale);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, captionShade(y + top, scale));
    }
    const GroundLook look = lookFor(state);
    QPainter painter(&image);
    drawLogical(painter, scale, QPoint(0, kTopInCaption), QPoint(0, top));
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit of inset keeps the one-unit rim wholly inside the picture.
    const QRectF face(0.5, 0.5, kSize.width() - 1, kSize.height() - 1);
    QLinearGradient grey(face.topLeft(), face.bottomLeft());
    grey.setColorAt(0.0, look.top);
    grey.setColorAt(1.0, look.bottom);
    painter.setPen(QPen(look.rim, 1));
    painter.setBrush(grey);
    painter.drawRoundedRect(face, 3, 3);
    if (state != ButtonState::Pressed) {
        painter.setPen(QPen(QColor(255, 255, 255, 50), 1));
        painter.drawLine(QPointF(3, 1.5), QPointF(kSize.width() - 3, 1.5));
    }
    return image;
}

} // namespace skingen
