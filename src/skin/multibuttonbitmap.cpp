#include "skin/multibuttonbitmap.h"

#include "platform/devicepixels.h"
#include "skin/blit.h"
#include "skin/skinbitmap.h"
#include "skin/skinimage.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace {

// The window and link strips come as bitmaps, the settings button only as PNG pictures;
// the skin never gives one id to both kinds, so an id names one picture either way.
QImage LoadStripPicture(int id, qreal devicePixelRatio)
{
    QImage picture = skin::LoadSkinBitmap(id, devicePixelRatio);
    if (picture.isNull())
        skin::LoadSkinImage(&picture, id, devicePixelRatio);
    return picture;
}

} // namespace

void CMultiButtonBitmap::SetPartWidths(const QList<int>& widths)
{
    m_nPartCount = static_cast<int>(std::min<qsizetype>(widths.size(), kMaxParts));
    std::copy_n(widths.begin(), m_nPartCount, m_anPartWidth.begin());
}

void CMultiButtonBitmap::SetPartEnabled(int part, bool enabled)
{
    if (part >= 0 && part < kMaxParts)
        m_abPartEnabled[part] = enabled;
}

void CMultiButtonBitmap::SetPartChecked(int part, bool checked)
{
    if (part >= 0 && part < kMaxParts)
        m_abPartChecked[part] = checked;
}

void CMultiButtonBitmap::Draw(QImage& dc)
{
    if (!m_bVisible)
        return;
    const qreal ratio = dc.devicePixelRatio();
    const std::array<QImage, kLookCount> pictures{
        LoadStripPicture(m_nImageNormal, ratio), LoadStripPicture(m_nImageHover, ratio),
        LoadStripPicture(m_nImagePressed, ratio), LoadStripPicture(m_nImageDisabled, ratio)};
    if (std::any_of(pictures.begin(), pictures.end(), [](const QImage& p) { return p.isNull(); }))
        return;

    m_rcBounds = QRect(m_ptPos, platform::ToLogical(pictures[kNormal].size(), ratio));
    int x = m_ptPos.x();
    for (int i = 0; i < m_nPartCount; ++i) {
        const Look look = PartLook(i);
        DrawSlice(dc, pictures[look], x, m_anPartWidth[i]);
        if (i == 0 && !m_strText.isEmpty()) {
            // The caption sinks with the pressed picture.
            const QPoint offset = look == kPressed ? QPoint(1, 1) : QPoint(0, 0);
            DrawCaption(
                dc,
                QRect(x, m_ptPos.y(), m_anPartWidth[i], m_rcBounds.height()).translated(offset));
        }
        x += m_anPartWidth[i];
    }
}

CMultiButtonBitmap::Look CMultiButtonBitmap::PartLook(int part) const
{
    if (!m_abPartEnabled[part])
        return kDisabled;
    if ((m_bPressed && m_nPressedPart == part) || m_abPartChecked[part])
        return kPressed;
    if (m_bHover && m_nHoverPart == part)
        return kHover;
    return kNormal;
}

void CMultiButtonBitmap::DrawSlice(QImage& dc, const QImage& picture, int x, int width) const
{
    // A part's slice is not cut at the picture's right edge; whatever it reaches beyond
    // the picture is simply not drawn. The slice is cut on device pixels, where the
    // picture lies 1:1.
    const qreal ratio = dc.devicePixelRatio();
    const QRect slice = platform::ToDevice(QRect(x, m_ptPos.y(), width, 1), ratio);
    const int sourceX = slice.left() - platform::ToDevice(m_ptPos.x(), ratio);
    const int height = picture.height();
    if (m_crTransparent != 0) {
        skin::BlitBitmapColorKeyed(dc, picture, slice.left(), slice.top(), slice.width(), height,
                                   sourceX, 0, slice.width(), height, m_crTransparent);
    } else {
        skin::BlitBitmap(dc, picture, slice.left(), slice.top(), slice.width(), height, sourceX, 0);
    }
}

void CMultiButtonBitmap::DrawCaption(QImage& dc, const QRect& rect) const
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    QPainter painter(&dc);
    painter.setFont(font);
    painter.setPen(QColor(Qt::white));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, m_strText);
}

void CMultiButtonBitmap::Redraw()
{
    // Painting happens only inside the owner's paint event, which composes the whole frame
    // and with it this strip; repaint() runs it before returning, for this rectangle only.
    if (!m_bVisible || m_pOwnerWnd == nullptr)
        return;
    m_pOwnerWnd->repaint(m_rcBounds);
}

int CMultiButtonBitmap::HitTestPart(int x, int y) const
{
    // Parts are laid out from the bounds' left edge by their widths alone, so a part may
    // reach beyond the bounds on the right.
    QRect part = m_rcBounds;
    for (int i = 0; i < m_nPartCount; ++i) {
        part.setWidth(m_anPartWidth[i]);
        if (part.contains(x, y))
            return i;
        part.translate(m_anPartWidth[i], 0);
    }
    return -1;
}

bool CMultiButtonBitmap::HitTestAny(int x, int y) const
{
    return HitTestPart(x, y) != -1;
}

void CMultiButtonBitmap::FilterMouse(ButtonMouse mouse, QPoint point)
{
    switch (mouse) {
    case ButtonMouse::Move:
        OnMouseMove(point);
        break;
    case ButtonMouse::LeftDown:
        OnLButtonDown(point);
        break;
    case ButtonMouse::LeftUp:
        OnLButtonUp(point);
        break;
    }
}

void CMultiButtonBitmap::OnMouseMove(QPoint point)
{
    if (m_bPressed)
        return;
    if (m_rcBounds.contains(point)) {
        const int part = HitTestPart(point.x(), point.y());
        if (m_bHover && m_nHoverPart == part)
            return;
        SetHot(true);
        m_nHoverPart = part;
        m_bHover = true;
        Redraw();
    } else if (m_bHover) {
        SetHot(false);
        m_nPressedPart = -1;
        m_bHover = false;
        Redraw();
    }
}

void CMultiButtonBitmap::OnLButtonDown(QPoint point)
{
    if (!m_rcBounds.contains(point))
        return;
    m_nPressedPart = HitTestPart(point.x(), point.y());
    if (m_nPressedPart < 0 || m_nPressedPart >= kMaxParts || !m_abPartEnabled[m_nPressedPart])
        return;
    if (m_pOwnerWnd != nullptr)
        m_pOwnerWnd->grabMouse();
    m_bPressed = true;
    Redraw();
}

void CMultiButtonBitmap::OnLButtonUp(QPoint point)
{
    // The capture goes whether or not this strip took it: a release ends every press.
    if (m_pOwnerWnd != nullptr)
        m_pOwnerWnd->releaseMouse();
    if (!m_bPressed)
        return;
    m_bPressed = false;
    m_bHover = false;
    Redraw();
    // The part reported is the one pressed, wherever over the strip the release happens.
    if (m_nPressedPart != -1 && HitTestAny(point.x(), point.y()) && m_pOwnerWnd != nullptr)
        emit partClicked(m_nPressedPart);
}
