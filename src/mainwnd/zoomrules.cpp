/*
 * Works out the zoom that follows an action, and the action a key or wheel turn asks for. The step
 * functions find their place in kZoomSteps by binary search, so that table must stay in ascending
 * order and must not be empty. Nothing here keeps state: the current percentage comes in and the
 * new one goes out.
 */
#include "mainwnd/zoomrules.h"

#include <algorithm>

namespace mainwnd {

namespace {

bool OnlyControlHeld(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers alsoAllowed)
{
    // The extras may be held but need not be; whatever is left once they and Control are masked
    // out, such as Alt, makes this false.
    return modifiers.testFlag(Qt::ControlModifier) &&
           (modifiers & ~(Qt::ControlModifier | alsoAllowed)) == Qt::NoModifier;
}

} // namespace

int NextZoomStep(int percent)
{
    // Strictly greater, so a percentage that is itself a step moves on: 100 and 105 both give 110.
    const auto above = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return above == kZoomSteps.end() ? kZoomSteps.back() : *above;
}

int PreviousZoomStep(int percent)
{
    // The element before the first one not below percent is strictly smaller: 100 gives 90, 105
    // gives 100. At 50 or less there is no such element.
    const auto atOrAbove = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return atOrAbove == kZoomSteps.begin() ? kZoomSteps.front() : *(atOrAbove - 1);
}

int SnapToZoomStep(int percent)
{
    const auto atOrAbove = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    if (atOrAbove == kZoomSteps.begin())
        return kZoomSteps.front();
    if (atOrAbove == kZoomSteps.end())
        return kZoomSteps.back();
    const int below = *(atOrAbove - 1);
    // 71 is 4 away from both 67 and 75 and goes to 67; 72 is 5 and 3 away and goes to 75.
    return percent - below <= *atOrAbove - percent ? below : *atOrAbove;
}

int ZoomAfter(ClientAction action, int percent)
{
    switch (action) {
    case ClientAction::ZoomIn:
        return NextZoomStep(percent);
    case ClientAction::ZoomOut:
        return PreviousZoomStep(percent);
    case ClientAction::ZoomReset:
        return kActualSizePercent;
    default:
        return percent;
    }
}

ClientAction ZoomActionForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift is how + is typed on most layouts; the keypad's keys carry a modifier of their own.
    if (!OnlyControlHeld(modifiers, Qt::ShiftModifier | Qt::KeypadModifier))
        return ClientAction::None;
    // = shares its key with + on most layouts.
    const auto typed = static_cast<Qt::Key>(key == Qt::Key_Equal ? Qt::Key_Plus : key);
    // Of the window's keys, only the zoom's are held with Ctrl.
    return ActionForWindowKey(QKeyCombination(Qt::ControlModifier, typed));
}

ClientAction ZoomActionForWheel(int verticalDelta, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::ControlModifier) || verticalDelta == 0)
        return ClientAction::None;
    return verticalDelta > 0 ? ClientAction::ZoomIn : ClientAction::ZoomOut;
}

} // namespace mainwnd
