#pragma once

#include <array>

namespace skingen {

enum class ButtonState { Normal, Hover, Pressed };

inline constexpr std::array<ButtonState, 3> kButtonStates{ButtonState::Normal, ButtonState::Hover,
                                                          ButtonState::Pressed};

// Pressed looks are drawn one pixel right and down, as if pushed in.
inline int pressShift(ButtonState state)
{
    return state == ButtonState::Pressed ? 1 : 0;
}

} // namespace skingen
