/*
 * Turns four short labels into a palette picture made of letters, a shadow and the key-coloured
 * ground. The text is first drawn as a black and white mask, and each output pixel is then chosen
 * from that mask alone. A button state changes the letters' palette index and their offset, never
 * the palette.
 */
#include "link_labels.h"

#include "canvas.h"
#include "colours.h"
#include "ornaments.h"
#include "platform/devicepixels.h"

#include <QPainter>
#include <array>

namespace skingen {

namespace {

constexpr QSize kSize{117, 18};
// The widths add up to the strip's 117 pixels; glyphMask pairs each with the label of the same
// index.
constexpr std::array<int, 4> kPartWidths{28, 29, 30, 30};

// The same palette for all three looks; index 0 is the key.
enum Index : uchar { Ground, Yellow, White, Grey, Shadow };
// The entries must stay in the order of Index, whose values are written straight into the picture.
const QList<QRgb> kPalette{kKey, qRgb(0xf8, 0xd0, 0x48), qRgb(0xff, 0xff, 0xff),
                           qRgb(0xa0, 0x98, 0x90), qRgb(0x1a, 0x05, 0x06)};

Index letterIndex(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover:
        return White;
    case ButtonState::Pressed:
        return Grey;
    case ButtonState::Normal:
        break;
    }
    return Yellow;
}

// Black glyphs on white, drawn without anti-aliasing at the scale's size.
QImage glyphMask(ButtonState state, qreal scale)
{
    const QStringList labels{QStringLiteral("官网"), QStringLiteral("充值"), QStringLiteral("客服"),
                             QStringLiteral("论坛")};
    QImage mask(platform::ToDevice(kSize, scale), QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter painter(&mask);
    drawLogical(painter, scale);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font = chineseFont(12);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int left = 0;
    for (int i = 0; i < int(kPartWidths.size()); ++i) {
        // Each part is 17 high, one less than the strip, which leaves a row below for the shadow.
        const QRect part(left + pressShift(state), pressShift(state), kPartWidths[i],
                         kSize.height() - 1);
        painter.drawText(part, Qt::AlignCenter, labels[i]);
        left += kPartWidths[i];
    }
    return mask;
}

bool inked(const QImage& mask, int x, int y)
{
    // The shadow lookup asks for positions left of or above the mask near its edges; those count
    // as blank instead of being read.
    return mask.rect().contains(x, y) && qRed(mask.pixel(x, y)) < 128;
}

} // namespace

IndexedPicture makeLinkLabels(ButtonState state, qreal scale)
{
    const QImage mask = glyphMask(state, scale);
    QImage indices(mask.size(), QImage::Format_Indexed8);
    indices.setColorTable(kPalette);
    const Index letter = letterIndex(state);
    // A one-pixel shadow down and right keeps the letters legible on any ground.
    const int shadow = platform::ToDevice(1, scale);
    for (int y = 0; y < indices.height(); ++y) {
        uchar* line = indices.scanLine(y);
        for (int x = 0; x < indices.width(); ++x) {
            // Letters are tested first, so a shadow never covers one. With a shadow of 1, ink at
            // (10, 5) darkens (11, 6) unless that pixel is ink itself.
            if (inked(mask, x, y))
                line[x] = letter;
            else if (inked(mask, x - shadow, y - shadow))
                line[x] = Shadow;
            else
                line[x] = Ground;
        }
    }
    return {indices, kPalette};
}

} // namespace skingen
