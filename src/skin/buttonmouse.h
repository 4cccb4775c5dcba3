#pragma once

// What an owner hands its picture buttons of the mouse over its client area.
enum class ButtonMouse { Move, LeftDown, LeftUp };
