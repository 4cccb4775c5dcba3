/*
 * Turns presses, mouse moves and timer ticks into new positions and sizes for the window. Press
 * finds the border zone and, where resizing is allowed, starts a timer whose ticks ask the frame
 * rules for the next rectangle. StartMove offers the move to the platform and otherwise leaves it
 * to FollowMouse; Release ends either. The pressed rectangle and offset link the steps of one
 * drag.
 */
#include "mainwnd/framedrag.h"

#include "mainwnd/framerules.h"

#include <QCursor>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <array>

namespace {

constexpr int kSizingTickMs = 20;

// The cursor of each zone, keypad-numbered; 5 never occurs.
Qt::CursorShape ZoneCursor(int zone)
{
    // Slots 0 and 5 hold the arrow so that a zone indexes the table directly: zone 3, top right,
    // gives SizeBDiagCursor.
    static constexpr std::array<Qt::CursorShape, 10> kCursors = {
        Qt::ArrowCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
        Qt::SizeHorCursor, Qt::ArrowCursor,     Qt::SizeHorCursor, Qt::SizeBDiagCursor,
        Qt::SizeVerCursor, Qt::SizeFDiagCursor};
    return kCursors[static_cast<std::size_t>(zone)];
}

} // namespace

FrameDrag::FrameDrag(QWidget& window, QSize minimum) : m_window(window), m_minimum(minimum) {}

int FrameDrag::HitTestBorder()
{
    m_rcPress = m_window.frameGeometry();
    const int zone = mainwnd::BorderZoneAt(m_rcPress, QCursor::pos(), m_nBorderWidth);
    if (zone != 0)
        m_nSizingZone = zone;
    return zone;
}

void FrameDrag::UpdateCursor(bool overLink)
{
    if (!m_bResizable) {
        m_window.unsetCursor();
        return;
    }
    const int zone = HitTestBorder();
    m_window.setCursor(overLink ? Qt::PointingHandCursor : ZoneCursor(zone));
}

int FrameDrag::Press(const QPoint& point)
{
    const int zone = HitTestBorder();
    if (m_bResizable) {
        m_window.grabMouse();
        m_ptPress = point;
        if (zone > 0)
            m_sizingTimer.start(kSizingTickMs, this);
        else
            m_window.releaseMouse();
    }
    return zone;
}

void FrameDrag::StartMove(const QPoint& point)
{
    if (m_window.windowHandle() != nullptr && m_window.windowHandle()->startSystemMove())
        return;
    m_moveGrabOffset = point;
}

void FrameDrag::Release()
{
    m_moveGrabOffset.reset();
    if (m_bResizable)
        StopSizing();
}

bool FrameDrag::FollowMouse(const QPoint& globalPoint)
{
    if (!m_moveGrabOffset)
        return false;
    // Keeps the grabbed point under the mouse: grabbed at (40, 10), a mouse at (500, 300) puts the
    // window's corner at (460, 290).
    m_window.move(globalPoint - *m_moveGrabOffset);
    return true;
}

void FrameDrag::StopSizing()
{
    m_window.releaseMouse();
    m_sizingTimer.stop();
}

void FrameDrag::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sizingTimer.timerId())
        ResizeTick();
    else
        QObject::timerEvent(event);
}

void FrameDrag::ResizeTick()
{
    const QRect window = m_window.frameGeometry();
    const std::optional<mainwnd::ResizeStep> step = mainwnd::ResizeTick(
        m_nSizingZone, window, QCursor::pos(), {m_rcPress, m_ptPress}, m_minimum);
    if (step) {
        m_window.setGeometry(step->window);
        // Offset and rectangle are carried forward together, so the next tick adds only the
        // cursor's further movement; a stale offset would add this step's growth again.
        m_ptPress = step->offset;
        m_rcPress = m_window.frameGeometry();
    }
    // Compares with the rectangle from before the step, so a step that leaves the window as it was
    // stays silent.
    if (window != m_rcPress)
        emit stepped();
}
