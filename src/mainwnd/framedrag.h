#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// The borderless window moved by its frame and, in a game, resized from its edges: the
// window manager moves it where it will, the window follows the mouse itself where not, and
// a resize follows the cursor in steps of a timer.
class FrameDrag : public QObject {
    Q_OBJECT

public:
    // The window is never made smaller than minimum.
    FrameDrag(QWidget& window, QSize minimum);

    void SetResizable(bool resizable) { m_bResizable = resizable; }
    // A left press at point of the window: starts a resize on an edge. Returns the edge's
    // zone (keypad-numbered, 0 for none).
    int Press(const QPoint& point);
    void StartMove(const QPoint& point);
    void Release();
    // True when the mouse moved the window itself.
    bool FollowMouse(const QPoint& globalPoint);
    // The cursor for where the mouse is; a hand over a link.
    void UpdateCursor(bool overLink);

signals:
    // A resize step changed the window.
    void stepped();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int HitTestBorder();
    void ResizeTick();
    void StopSizing();

    QWidget& m_window;
    const QSize m_minimum;
    int m_nBorderWidth = 6;
    int m_nSizingZone = 0;
    bool m_bResizable = false;
    QPoint m_ptPress;
    QRect m_rcPress;
    QBasicTimer m_sizingTimer;
    // Set while the window follows the mouse itself, where the window manager will not move it.
    std::optional<QPoint> m_moveGrabOffset;
};
