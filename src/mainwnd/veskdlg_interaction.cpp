/*
 * Turns mouse events on the window into button messages, tooltips, cursors, window moves and
 * border resizing. A left press first goes to the buttons of the current mode, then HitTestBorder
 * decides what follows: a border zone in a resizable window starts a timer whose ticks do the
 * resizing, while a press on free skin starts a move. The press state (m_rcPress, m_ptPress,
 * m_nSizingZone) links the press to those ticks, and a left release ends both kinds of drag.
 */
#include "mainwnd/veskdlg.h"

#include "base/clientmessages.h"
#include "base/texttable.h"
#include "mainwnd/framerules.h"
#include "mainwnd/startuprules.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QToolTip>
#include <QWindow>

#include <array>

namespace {

// At most 50 resize steps a second while a border is held.
constexpr int kSizingTickMs = 20;

// The cursor of each zone, keypad-numbered; 5 never occurs.
Qt::CursorShape ZoneCursor(int zone)
{
    // The cursors fit a phone keypad, with 1 at the top left and 9 at the bottom right: both get
    // the same diagonal, 3 and 7 the other one. Zone 0, off the border, gets the arrow.
    static constexpr std::array<Qt::CursorShape, 10> kCursors = {
        Qt::ArrowCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
        Qt::SizeHorCursor, Qt::ArrowCursor,     Qt::SizeHorCursor, Qt::SizeBDiagCursor,
        Qt::SizeVerCursor, Qt::SizeFDiagCursor};
    // The index is not range-checked, so zone must lie between 0 and 9.
    return kCursors[static_cast<std::size_t>(zone)];
}

} // namespace

// Besides answering, this records the current frame in m_rcPress. The zone is stored only when a
// border is hit, so m_nSizingZone keeps the last border zone after a miss.
int CVeskDlg::HitTestBorder()
{
    m_rcPress = frameGeometry();
    const int zone = mainwnd::BorderZoneAt(m_rcPress, QCursor::pos(), m_nBorderWidth);
    if (zone != 0)
        m_nSizingZone = zone;
    return zone;
}

void CVeskDlg::FilterButtons(unsigned message, const QPoint& point)
{
    if (m_bInGame) {
        for (CMultiButtonBitmap* strip : {&m_btnMenu, &m_btnSysGroup, &m_btnLinkGroup})
            strip->FilterMouse(message, point);
        return;
    }
    for (CTBButtonBitmap6* button :
         {&m_btnOfficial, &m_btnRecharge, &m_btnService, &m_btnForum, &m_btnClose, &m_btnMinimize})
        button->FilterMouse(message, point);
}

void CVeskDlg::UpdateTooltip(const QPoint& point)
{
    if (!m_bInGame)
        return;
    const std::array<const QString*, 3> tips = {&TextMinimise, &TextMaximise, &TextClose};
    // Parts 0, 1 and 2 match the three widths that ConfigureButtons gives this strip; a result
    // outside that range hides the tip.
    const int part = m_btnSysGroup.HitTestPart(point.x(), point.y());
    if (part < 0 || part >= static_cast<int>(tips.size())) {
        QToolTip::hideText();
        return;
    }
    m_strTipText = *tips[static_cast<std::size_t>(part)];
    QToolTip::showText(mapToGlobal(point), m_strTipText, this);
}

void CVeskDlg::UpdateCursor()
{
    if (!m_bResizable) {
        unsetCursor();
        return;
    }
    const int zone = HitTestBorder();
    // IsHot is read after mouseMoveEvent has passed the same move to the buttons, so FilterButtons
    // has to stay ahead of this call.
    setCursor(m_btnLinkGroup.IsHot() ? Qt::PointingHandCursor : ZoneCursor(zone));
}

// In the game a border press must resize, so only zone 0 may move the window. The lobby has no
// sizing, so there only the buttons are excluded.
bool CVeskDlg::StartsWindowMove(const QPoint& point, int zone) const
{
    if (isMaximized())
        return false;
    if (m_bInGame) {
        return zone == 0 && !m_btnMenu.HitTestAny(point.x(), point.y()) &&
               !m_btnSysGroup.HitTestAny(point.x(), point.y()) &&
               !m_btnLinkGroup.HitTestAny(point.x(), point.y());
    }
    for (const CTBButtonBitmap6* button : {&m_btnOfficial, &m_btnRecharge, &m_btnForum,
                                           &m_btnService, &m_btnMinimize, &m_btnClose}) {
        if (button->HitTest(point.x(), point.y()))
            return false;
    }
    return true;
}

void CVeskDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    FilterButtons(WM_LBUTTONDOWN, point);
    const int zone = HitTestBorder();
    if (m_bResizable) {
        m_bSizing = true;
        grabMouse();
        m_ptPress = point;
        if (zone > 0)
            m_sizingTimer.start(kSizingTickMs, this);
        else
            releaseMouse();
    }
    if (StartsWindowMove(point, zone))
        StartWindowMove(point);
}

void CVeskDlg::StartWindowMove(const QPoint& point)
{
    if (windowHandle() != nullptr && windowHandle()->startSystemMove())
        return;
    // Without a system move, mouseMoveEvent drags by hand: pressed at (40, 10) with the pointer
    // now at global (500, 300), the window goes to (460, 290).
    m_moveGrabOffset = point;
}

void CVeskDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FilterButtons(WM_LBUTTONUP, event->position().toPoint());
    m_moveGrabOffset.reset();
    if (m_bResizable)
        StopSizing();
}

void CVeskDlg::StopSizing()
{
    m_bSizing = false;
    releaseMouse();
    m_sizingTimer.stop();
}

void CVeskDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !m_bInGame)
        return;
    if (m_btnMenu.HitTestAny(point.x(), point.y()) ||
        m_btnSysGroup.HitTestAny(point.x(), point.y()) ||
        m_btnLinkGroup.HitTestAny(point.x(), point.y()))
        return;
    ToggleMaximised();
}

void CVeskDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_moveGrabOffset) {
        move(event->globalPosition().toPoint() - *m_moveGrabOffset);
        return;
    }
    const QPoint point = event->position().toPoint();
    FilterButtons(WM_MOUSEMOVE, point);
    UpdateTooltip(point);
    UpdateCursor();
}

void CVeskDlg::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A tooltip shown under the pointer takes the mouse without it leaving the frame.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && QToolTip::isVisible())
        return;
    // The mouse went onto the page or off the window: no skin button is under it now.
    const QPoint outside(-1, -1);
    // A move to a point outside the window lets the buttons drop their hover state.
    FilterButtons(WM_MOUSEMOVE, outside);
    QToolTip::hideText();
}

void CVeskDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sizingTimer.timerId())
        ResizeTick();
    else
        QWidget::timerEvent(event);
}

void CVeskDlg::ResizeTick()
{
    const QRect window = frameGeometry();
    const std::optional<mainwnd::ResizeStep> step =
        mainwnd::ResizeTick(m_nSizingZone, window, QCursor::pos(), {m_rcPress, m_ptPress},
                            QSize(m_nMinWidth, m_nMinHeight));
    if (step) {
        // The window is frameless, so a rectangle worked out from frameGeometry() can be set as
        // geometry without a border offset.
        setGeometry(step->window);
        m_ptPress = step->offset;
        m_rcPress = frameGeometry();
    }
    // window still holds the frame from before this tick, so a difference means the frame has
    // changed. If resizeEvent has already laid it out, LayoutFrame finds the same size and
    // returns.
    if (window != m_rcPress)
        LayoutFrame();
}
