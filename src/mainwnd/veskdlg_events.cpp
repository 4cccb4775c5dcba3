#include "mainwnd/veskdlg.h"

#include "platform/devicepixels.h"
#include "platform/pointerposition.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <array>

void CVeskDlg::UpdateTooltip(const QPoint& point)
{
    if (!m_bInGame)
        return;
    const std::array<const QString*, 3> tips = {&TextMinimise, &TextMaximise, &TextClose};
    const int part = m_buttons.WindowButtonAt(point);
    if (part < 0 || part >= static_cast<int>(tips.size())) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(mapToGlobal(point), *tips[static_cast<std::size_t>(part)], this);
}

QPoint CVeskDlg::PixelUnder(const QMouseEvent& event) const
{
    // The event's position is exact at a ratio of 1 only (see PointerInWindow).
    if (devicePixelRatio() == 1.0)
        return event.position().toPoint();
    return platform::LogicalPixelAt(platform::PointerInWindow(*this).value_or(event.position()));
}

bool CVeskDlg::StartsWindowMove(const QPoint& point, int zone) const
{
    if (isMaximized() || m_buttons.HitsAny(point, m_bInGame))
        return false;
    // In a game the edges resize the window.
    return !m_bInGame || zone == 0;
}

void CVeskDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = PixelUnder(*event);
    m_buttons.FilterMouse(ButtonMouse::LeftDown, point, m_bInGame);
    const int zone = m_drag.Press(point);
    if (StartsWindowMove(point, zone))
        m_drag.StartMove(point);
}

void CVeskDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_buttons.FilterMouse(ButtonMouse::LeftUp, PixelUnder(*event), m_bInGame);
    m_drag.Release();
}

void CVeskDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = PixelUnder(*event);
    if (event->button() != Qt::LeftButton || !m_bInGame || m_buttons.HitsAny(point, true))
        return;
    ToggleMaximised();
}

void CVeskDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.FollowMouse(event->globalPosition().toPoint()))
        return;
    const QPoint point = PixelUnder(*event);
    m_buttons.FilterMouse(ButtonMouse::Move, point, m_bInGame);
    UpdateTooltip(point);
    m_drag.UpdateCursor(m_buttons.LinkIsHot());
}

void CVeskDlg::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A tooltip shown under the pointer takes the mouse without it leaving the frame.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && QToolTip::isVisible())
        return;
    // The mouse went onto the page or off the window: no skin button is under it now.
    m_buttons.FilterMouse(ButtonMouse::Move, QPoint(-1, -1), m_bInGame);
    QToolTip::hideText();
}

void CVeskDlg::keyPressEvent(QKeyEvent* event)
{
    // Inside the page Escape belongs to the game.
    if (event->key() == Qt::Key_Escape && hasFocus()) {
        OnCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CVeskDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    OnCancel();
}

// Every hide of the window by the client (the hide key, the tray, the menu) and every show
// (those, or a later start bringing the client forward); the desktop's minimising is not hiding.
void CVeskDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_sound.Apply(isVisible());
    m_keysLink.ReportShown();
}

void CVeskDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_sound.Apply(isVisible());
    m_keysLink.ReportShown();
}

void CVeskDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutFrame();
    m_windowMemory.GameWindowChanged();
}

void CVeskDlg::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_windowMemory.GameWindowChanged();
}

void CVeskDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_windowMemory.GameWindowChanged();
    // The keys F5 and F8 go to the client whose window was active last.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_keysLink.ReportActivated();
}
