#include "mainwnd/framepainting.h"

#include "platform/devicepixels.h"
#include "skin/blit.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"

#include <QFontMetrics>
#include <QPainter>

namespace mainwnd {

namespace {

constexpr int kCaptionEndWidth = 5;
constexpr QRgb kBorderOuter = qRgb(0, 0, 0);
constexpr QRgb kBorderInner = qRgb(45, 40, 40);
const QPoint kIconOrigin(3, 2);
constexpr int kIconSize = 20;
const QPoint kTitleOrigin(36, 5);

QImage Picture(int id, qreal ratio)
{
    QImage picture;
    skin::LoadSkinImage(&picture, id, ratio);
    return picture;
}

// On device pixels: the right end lies flush with the surface's right edge, which at a
// fractional ratio is no scaled logical position.
void PaintCaptionStrip(QImage& dc)
{
    const qreal ratio = dc.devicePixelRatio();
    const QImage left = Picture(IDB_CAPTION_LEFT, ratio);
    const QImage tile = Picture(IDB_CAPTION_MIDDLE, ratio);
    const QImage right = Picture(IDB_CAPTION_RIGHT, ratio);
    if (!left.isNull())
        skin::DrawSkinImageAtDevicePixel(dc, left, QPoint(0, 0));
    if (!tile.isNull() && tile.width() > 0) {
        for (int x = platform::ToDevice(kCaptionEndWidth, ratio); x < dc.width(); x += tile.width())
            skin::DrawSkinImageAtDevicePixel(dc, tile, QPoint(x, 0));
    }
    if (!right.isNull())
        skin::DrawSkinImageAtDevicePixel(dc, right, QPoint(dc.width() - right.width(), 0));
}

// Later lines cover earlier ones where they cross, which decides the corners. Each line is
// one logical pixel wide, filled on the device pixels that pixel covers.
void PaintBorder(QImage& dc)
{
    const QSize client = platform::ToLogical(dc.size(), dc.devicePixelRatio());
    const int w = client.width();
    const int h = client.height();
    const int sides = h - kCaptionHeight;
    const struct {
        QRect line;
        QRgb colour;
    } lines[] = {
        {QRect(0, kCaptionHeight, 1, sides), kBorderOuter},
        {QRect(1, kCaptionHeight, 1, sides), kBorderInner},
        {QRect(0, h - 1, w, 1), kBorderOuter},
        {QRect(1, h - 2, w - 1, 1), kBorderInner},
        {QRect(w - 1, kCaptionHeight, 1, sides), kBorderOuter},
        {QRect(w - 2, kCaptionHeight, 1, sides - 1), kBorderInner},
    };
    QImage pixels = skin::DevicePixels(dc);
    QPainter painter(&pixels);
    for (const auto& [line, colour] : lines)
        painter.fillRect(platform::ToDevice(line, dc.devicePixelRatio()), QColor(colour));
}

void PaintCaptionText(QImage& dc, const QIcon& icon, const QString& title, const QFont& titleFont)
{
    QPainter painter(&dc);
    painter.drawPixmap(QRect(kIconOrigin, QSize(kIconSize, kIconSize)),
                       icon.pixmap(QSize(kIconSize, kIconSize), dc.devicePixelRatio()));
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    // The origin names the top of the text cell; Qt draws from the baseline.
    painter.drawText(kTitleOrigin + QPoint(0, QFontMetrics(titleFont).ascent()), title);
}

} // namespace

void PaintGameFrame(QImage& dc, const QIcon& icon, const QString& title, const QFont& titleFont)
{
    PaintCaptionStrip(dc);
    PaintBorder(dc);
    PaintCaptionText(dc, icon, title, titleFont);
}

bool PaintLobbyFrame(QImage& dc)
{
    const QImage picture = Picture(IDB_LOBBY_BACKGROUND, dc.devicePixelRatio());
    if (picture.isNull())
        return false;
    skin::DrawSkinImage(dc, picture, QPoint(0, 0));
    return true;
}

QFont CaptionTitleFont(int scrollBarExtent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(qMax(1, scrollBarExtent - 1));
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace mainwnd
