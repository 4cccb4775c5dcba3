/*
 * Computes the game window's geometry from plain rectangles and points, touching no window and
 * keeping nothing between calls. BorderZoneAt gives the zone number that selects the case in
 * ResizeTick. The caller of ResizeTick has to pass the returned offset and the window's new
 * rectangle into the next call, or movement is counted twice. The other functions settle the
 * permitted size, the window's outline and the places inside the client.
 */
#include "mainwnd/framerules.h"

#include "platform/devicepixels.h"

#include <array>

namespace mainwnd {

namespace {

// Half-open rectangle test: left/top inside, right/bottom outside.
bool Contains(int left, int top, int right, int bottom, const QPoint& p)
{
    return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
}

QRect FromXYWH(int x, int y, int width, int height)
{
    return {x, y, width, height};
}

} // namespace

// Right and bottom are left plus width and top plus height, because QRect::right() and bottom()
// lie one pixel short of that. For a window at (100, 100) of 800 by 600 and b = 6, zone 6 covers x
// from 894 to 899; x = 900 is outside and gives 0. In a window too small for separate zones, the
// first match in the list wins.
int BorderZoneAt(const QRect& window, const QPoint& cursor, int b)
{
    const int L = window.left();
    const int T = window.top();
    const int R = window.left() + window.width();
    const int B = window.top() + window.height();
    struct Zone {
        int number, left, top, right, bottom;
    };
    const std::array<Zone, 8> zones = {{
        {1, L, T, L + b, T + b},
        {2, L + b, T, R - b, T + b},
        {3, R - b, T, R, T + b},
        {4, L, T + b, L + b, B - b},
        {6, R - b, T + b, R, B - b},
        {7, L, B - b, L + b, B},
        {8, L + b, B - b, R - b, B},
        {9, R - b, B - b, R, B},
    }};
    for (const Zone& zone : zones) {
        if (Contains(zone.left, zone.top, zone.right, zone.bottom, cursor))
            return zone.number;
    }
    return 0;
}

// Edges on the left or top follow the cursor at the fixed press offset while the opposite edge
// stays. With PL = 100, PR = 900 and px = 3, a cursor at x = 83 in zone 4 gives left 80 and width
// 820, so the right edge remains at 900 and the offset stays valid. Single letters are the current
// window's edges, those with P the pressed rectangle's.
std::optional<ResizeStep> ResizeTick(int zone, const QRect& window, const QPoint& cursor,
                                     const ResizeState& state, const QSize& minimum)
{
    const int L = window.left();
    const int T = window.top();
    const int R = window.left() + window.width();
    const int B = window.top() + window.height();
    const int x = cursor.x();
    const int y = cursor.y();
    const int PL = state.press.left();
    const int PT = state.press.top();
    const int PR = state.press.left() + state.press.width();
    const int PB = state.press.top() + state.press.height();
    const int px = state.offset.x();
    const int py = state.offset.y();
    const int mw = minimum.width();
    const int mh = minimum.height();
    const QPoint same = state.offset;

    switch (zone) {
    case 1:
        if (y < B - mh && x < R - mw)
            return ResizeStep{FromXYWH(x - px, y - py, PR - x + px, PB - y + py), same};
        // With only one axis beyond its minimum, the corner moves along that axis alone; here the
        // top edge moves and the width stays.
        if (y < B - mh && x > R - mw)
            return ResizeStep{FromXYWH(PL, y - py, R - L, PB - y + py), same};
        if (y > B - mh && x < R - mw)
            return ResizeStep{FromXYWH(x - px, PT, PR - x + px, B - T), same};
        break;
    case 2:
        if (y < B - mh)
            return ResizeStep{FromXYWH(PL, y - py, R - L, PB - y + py), same};
        break;
    case 3:
        if (y < B - mh && x > L + mw)
            return ResizeStep{FromXYWH(PL, y - py, R - PL - L - px + x, PT - T + B - y + py),
                              {x - PL, py}};
        // Too narrow: the width stops at the minimum and the offset is put on the right edge, so
        // that edge meets the cursor exactly once it moves out again.
        if (y < B - mh && x < L + mw)
            return ResizeStep{FromXYWH(PL, y - py, mw, PB - y + py), {mw, py}};
        if (y > B - mh && x > L + mw)
            return ResizeStep{FromXYWH(PL, PT, R - PL - L - px + x, PB - PT), {x - PL, py}};
        break;
    case 4:
        if (x < R - mw)
            return ResizeStep{FromXYWH(x - px, PT, PR - x + px, B - T), same};
        break;
    case 6:
        // A right edge grows by the cursor's movement since the last step. With L = PL = 100, R =
        // 900, px = 797 and x = 920, the width becomes 823, and the offset moves on to 820 so that
        // a resting cursor adds nothing on the next tick.
        if (x > L + mw)
            return ResizeStep{FromXYWH(PL, PT, R - L - PL - px + x, B - T), {x - PL, py}};
        break;
    case 7:
        if (y > T + mh && x < R - mw)
            return ResizeStep{FromXYWH(x - px, PT, PR - x + px, B - T - PT - py + y), {px, y - PT}};
        if (y > T + mh && x > R - mw)
            return ResizeStep{FromXYWH(PL, PT, R - L, B - T - PT - py + y), {0, y - PT}};
        if (y < T + mh && x < R - mw)
            return ResizeStep{FromXYWH(x - px, PT, PR - x + px, B - T), same};
        break;
    case 8:
        if (y > T + mh)
            return ResizeStep{FromXYWH(PL, PT, R - L, B - T - PT - py + y), {px, y - PT}};
        break;
    case 9:
        if (y > T + mh && x > L + mw)
            return ResizeStep{FromXYWH(PL, PT, R - L - PL - px + x, B - T - PT - py + y),
                              {x - PL, y - PT}};
        if (y > T + mh && x < L + mw)
            return ResizeStep{FromXYWH(PL, PT, mw, B - T - PT - py + y), {mw, y - PT}};
        if (y < T + mh && x > L + mw)
            return ResizeStep{FromXYWH(PL, PT, R - L - PL - px + x, mh), {x - PL, mh}};
        break;
    default:
        break;
    }
    return std::nullopt;
}

// With a minimum height of 600 and a work area 500 high, a window 400 high becomes min(600, 500) =
// 500; the next call finds 500 unchanged and returns nothing, so the correction settles.
std::optional<QRect> GameSizeRule(const QRect& window, const QRect& workArea, const QSize& minimum)
{
    if (window.height() > workArea.height())
        return QRect(QPoint(0, 0), workArea.size());
    const int width = std::max(window.width(), minimum.width());
    // On a work area lower than the minimum the first rule wins: the window keeps to the
    // screen's height, so the two rules cannot undo each other.
    const int height = std::min(std::max(window.height(), minimum.height()),
                                std::max(window.height(), workArea.height()));
    if (width == window.width() && height == window.height())
        return std::nullopt;
    return QRect((workArea.width() - width) / 2, (workArea.height() - height) / 2, width, height);
}

QRegion GameWindowRegion(const QSize& client, qreal ratio)
{
    const int W = client.width();
    QRegion region(0, 0, W, client.height());
    // A 45-degree cut across three logical pixels, stepped on device pixels.
    const int cut = platform::ToDevice(kGameCornerCut, ratio);
    // The trim shrinks by one pixel per row: a cut of 3 removes 3, 2 and 1 pixels from both ends
    // of the top three rows.
    for (int row = 0; row < cut; ++row) {
        const int trim = cut - row;
        region -= QRect(0, row, trim, 1);
        region -= QRect(W - trim, row, trim, 1);
    }
    return region;
}

// Measured from the right edge, as are the other two strips, so they keep their distance from it
// when the width changes.
QPoint MenuButtonPosition(int clientWidth)
{
    return {clientWidth - 138, 5};
}

QPoint SysGroupPosition(int clientWidth)
{
    return {clientWidth - 86, 0};
}

QPoint LinkGroupPosition(int clientWidth)
{
    return {clientWidth - 270, 5};
}

// The width loses the border on both sides, the height the 28-pixel caption and the bottom border:
// a client of 1000 by 700 leaves 996 by 670.
QRect GameBrowserArea(const QSize& client)
{
    return {2, 28, client.width() - 4, client.height() - 30};
}

} // namespace mainwnd
