#pragma once

#include "mainwnd/clientcommands.h"

#include <Qt>

#include <array>

// The game page's zoom: the steps a browser zooms in, and which keys and wheel turns ask for
// a step. Percentages throughout.

namespace mainwnd {

inline constexpr std::array<int, 11> kZoomSteps = {50,  67,  75,  80,  90, 100,
                                                   110, 125, 150, 175, 200};
// The lobby's skin is drawn for the page at this size, and it never changes.
inline constexpr int kActualSizePercent = 100;

// The first step above percent; the largest step stays.
int NextZoomStep(int percent);
// The first step below percent; the smallest step stays.
int PreviousZoomStep(int percent);
// The step nearest to a percentage not chosen by these rules (a hand-edited setting), the
// lower one of two equally near; anything outside the steps clamps to the end step.
int SnapToZoomStep(int percent);
// The zoom after ZoomIn, ZoomOut or ZoomReset; other actions leave it as it is.
int ZoomAfter(ClientAction action, int percent);

// Ctrl with + (or =), - or 0, also on the keypad and with Shift: ZoomIn, ZoomOut, ZoomReset.
// Anything else, Alt or Meta held as well included, is None.
ClientAction ZoomActionForKey(int key, Qt::KeyboardModifiers modifiers);
// Ctrl with the wheel turned away from the player zooms in, towards the player zooms out,
// whatever else is held (the browser engine would zoom on any of them by itself); a sideways
// turn or no Ctrl is None.
ClientAction ZoomActionForWheel(int verticalDelta, Qt::KeyboardModifiers modifiers);

} // namespace mainwnd
