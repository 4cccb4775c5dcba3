#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <optional>

// The pure rules of the frame in game mode: resize zones, the resize steps that follow
// the cursor, the size rules and the trimmed window shape. Rectangles are in screen
// coordinates unless said otherwise.

namespace mainwnd {

// Zones numbered like a keypad: 1 top-left ... 9 bottom-right; 5 never, 0 none. A zone's
// left and top edges belong to it, its right and bottom edges do not.
int BorderZoneAt(const QRect& window, const QPoint& cursor, int borderWidth);

struct ResizeState {
    QRect press;   // the window rectangle at the press or after the last step
    QPoint offset; // the press point relative to the window, updated by some steps
};

// One 20 ms tick of a border drag: where the window goes, and the offset afterwards;
// nothing when the cursor is within the minimum size of the opposite edge.
struct ResizeStep {
    QRect window;
    QPoint offset;
};
std::optional<ResizeStep> ResizeTick(int zone, const QRect& window, const QPoint& cursor,
                                     const ResizeState& state, const QSize& minimum);

// The game window may be no taller than the work area and no smaller than the minimum.
// Returns where it must go, or nothing when it may stay. When the work area is lower than
// the minimum height, the work area's height wins.
std::optional<QRect> GameSizeRule(const QRect& window, const QRect& workArea, const QSize& minimum);

// The client rectangle, in device pixels at the ratio, with both top corners cut off at 45
// degrees across kGameCornerCut logical pixels: in three one-pixel steps at a ratio of 1,
// in as many steps as device pixels at higher ratios.
inline constexpr int kGameCornerCut = 3;
QRegion GameWindowRegion(const QSize& client, qreal ratio = 1.0);

// Where the game-mode strips go in a client of width W.
QPoint MenuButtonPosition(int clientWidth);
QPoint SysGroupPosition(int clientWidth);
QPoint LinkGroupPosition(int clientWidth);
// The browser below the caption strip and inside the two-pixel border.
QRect GameBrowserArea(const QSize& client);

} // namespace mainwnd
