/*
 * Decides where a remembered game window reappears and which window states are worth remembering.
 * The saved window goes to the screen it overlaps most, shrunk and shifted to fit; if it overlaps
 * none, it is centred on the primary screen.
 */
#include "mainwnd/windowplacement.h"

#include <algorithm>
#include <optional>

namespace mainwnd {

namespace {

qint64 SharedArea(const QRect& a, const QRect& b)
{
    const QRect shared = a.intersected(b);
    // Widened to 64 bits first, as 50000 by 50000 would overflow an int.
    return shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
}

std::optional<QRect> ScreenSharingMost(const QRect& window, const QList<QRect>& workAreas)
{
    std::optional<QRect> best;
    qint64 bestArea = 0;
    for (const QRect& area : workAreas) {
        const qint64 shared = SharedArea(window, area);
        // A tie keeps the earlier screen, and no overlap leaves the result empty.
        if (shared > bestArea) {
            bestArea = shared;
            best = area;
        }
    }
    return best;
}

QSize FittedSize(const QSize& saved, const QSize& screen, const QSize& minimum)
{
    // The screen limit comes last and wins: 300x200 with minimum 800x600 on a 1024x560 screen
    // gives 800x560.
    return saved.expandedTo(minimum).boundedTo(screen);
}

// The window moved the least that brings it inside the screen; the screen's top-left corner
// wins over its bottom-right.
QPoint InsideScreen(const QPoint& topLeft, const QSize& size, const QRect& screen)
{
    // QRect::right() is the last pixel inside, hence the + 1: on a 1920-wide screen at 0, an
    // 800-wide window at 1500 moves to 1120.
    return {std::max(screen.left(), std::min(topLeft.x(), screen.right() + 1 - size.width())),
            std::max(screen.top(), std::min(topLeft.y(), screen.bottom() + 1 - size.height()))};
}

} // namespace

QRect PlaceSavedWindow(const QRect& saved, const QList<QRect>& workAreas,
                       const QRect& primaryWorkArea, const QSize& minimum)
{
    if (const std::optional<QRect> screen = ScreenSharingMost(saved, workAreas)) {
        const QSize size = FittedSize(saved.size(), screen->size(), minimum);
        return {InsideScreen(saved.topLeft(), size, *screen), size};
    }
    const QSize size = FittedSize(saved.size(), primaryWorkArea.size(), minimum);
    QRect centred(QPoint(), size);
    centred.moveCenter(primaryWorkArea.center());
    return centred;
}

bool RemembersGameWindow(bool inGame, bool visible, Qt::WindowStates states)
{
    // A maximised window passes.
    return inGame && visible && !(states & (Qt::WindowMinimized | Qt::WindowFullScreen));
}

} // namespace mainwnd
