#include "skin/tbbuttonbitmap6.h"

#include "platform/devicepixels.h"
#include "skin/skinimage.h"

#include <QImage>
#include <QWidget>

void CTBButtonBitmap6::Draw(QImage& dc)
{
    if (!m_bVisible || m_pOwnerWnd == nullptr)
        return;
    const qreal ratio = dc.devicePixelRatio();
    QImage picture;
    skin::LoadSkinImage(&picture, CurrentImage(), ratio);
    if (picture.isNull())
        return;
    m_rcButton = QRect(m_ptPos, platform::ToLogical(picture.size(), ratio));
    // Drawn opaque: magenta in the picture becomes a hole only through the owner's key.
    skin::DrawSkinImage(dc, picture, m_ptPos);
}

int CTBButtonBitmap6::CurrentImage() const
{
    if (!m_bEnabled)
        return m_nImageDisabled;
    if (m_bPressed || m_bChecked)
        return m_nImagePressed;
    return m_bHover ? m_nImageHover : m_nImageNormal;
}

void CTBButtonBitmap6::FilterMouse(ButtonMouse mouse, QPoint point)
{
    if (!m_bEnabled)
        return;
    switch (mouse) {
    case ButtonMouse::Move:
        OnMouseMove(point);
        break;
    case ButtonMouse::LeftDown:
        OnLButtonDown(point);
        break;
    case ButtonMouse::LeftUp:
        OnLButtonUp();
        break;
    }
}

void CTBButtonBitmap6::PostRedraw()
{
    if (m_bVisible && m_pOwnerWnd != nullptr)
        emit redrawRequested();
}

void CTBButtonBitmap6::OnMouseMove(QPoint point)
{
    if (m_bPressed)
        return;
    const bool inside = HitTest(point.x(), point.y());
    // Only a change of look asks for a repaint of the frame.
    if (inside == m_bHover)
        return;
    m_bHover = inside;
    PostRedraw();
}

void CTBButtonBitmap6::OnLButtonDown(QPoint point)
{
    if (!HitTest(point.x(), point.y()))
        return;
    if (m_pOwnerWnd != nullptr)
        m_pOwnerWnd->grabMouse();
    m_bPressed = true;
    PostRedraw();
}

void CTBButtonBitmap6::OnLButtonUp()
{
    // The capture goes whether or not this button took it: a release ends every press.
    if (m_pOwnerWnd != nullptr)
        m_pOwnerWnd->releaseMouse();
    if (!m_bPressed)
        return;
    m_bPressed = false;
    m_bHover = false;
    PostRedraw();
    // A click wherever the release happens, on the button or off it.
    if (m_pOwnerWnd != nullptr)
        emit clicked();
}
