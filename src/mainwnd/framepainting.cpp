#include "mainwnd/framepainting.h"

#include "skin/blit.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"

#include <QFontMetrics>
#include <QPainter>

namespace mainwnd {

namespace {

constexpr int kCaptionEndWidth = 5;
constexpr int kCaptionTileWidth = 20;
constexpr QRgb kBorderOuter = qRgb(0, 0, 0);
constexpr QRgb kBorderInner = qRgb(45, 40, 40);
const QPoint kIconOrigin(3, 2);
constexpr int kIconSize = 20;
const QPoint kTitleOrigin(36, 5);

void PaintCaptionStrip(QImage& dc)
{
    const int width = dc.width();
    QImage picture;
    skin::LoadSkinImage(&picture, IDB_CAPTION_LEFT);
    if (!picture.isNull())
        skin::DrawSkinImage(dc, picture, 0, 0, kCaptionEndWidth, kCaptionHeight);

    skin::LoadSkinImage(&picture, IDB_CAPTION_MIDDLE);
    if (!picture.isNull() && width > kCaptionEndWidth) {
        for (int x = kCaptionEndWidth; x < width; x += kCaptionTileWidth)
            skin::DrawSkinImage(dc, picture, x, 0, kCaptionTileWidth, kCaptionHeight);
    }

    skin::LoadSkinImage(&picture, IDB_CAPTION_RIGHT);
    if (!picture.isNull())
        skin::DrawSkinImage(dc, picture, width - kCaptionEndWidth, 0, kCaptionEndWidth,
                            kCaptionHeight);
}

// Later lines cover earlier ones where they cross, which decides the corners.
void PaintBorder(QImage& dc)
{
    const int w = dc.width();
    const int h = dc.height();
    skin::DrawLine(dc, 0, kCaptionHeight, 0, h, kBorderOuter, 1);
    skin::DrawLine(dc, 1, kCaptionHeight, 1, h, kBorderInner, 1);
    skin::DrawLine(dc, 0, h - 1, w, h - 1, kBorderOuter, 1);
    skin::DrawLine(dc, 1, h - 2, w, h - 2, kBorderInner, 1);
    skin::DrawLine(dc, w - 1, kCaptionHeight, w - 1, h, kBorderOuter, 1);
    skin::DrawLine(dc, w - 2, kCaptionHeight, w - 2, h - 1, kBorderInner, 1);
}

void PaintCaptionText(QImage& dc, const QIcon& icon, const QString& title, const QFont& titleFont)
{
    QPainter painter(&dc);
    painter.drawPixmap(QRect(kIconOrigin, QSize(kIconSize, kIconSize)),
                       icon.pixmap(QSize(kIconSize, kIconSize)));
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
    QImage picture;
    skin::LoadSkinImage(&picture, IDB_LOBBY_BACKGROUND);
    if (picture.isNull())
        return false;
    skin::DrawSkinImage(dc, picture, 0, 0, dc.width(), dc.height());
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
