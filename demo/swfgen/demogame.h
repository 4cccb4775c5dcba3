#pragma once

#include "swf.h"

// The demo platform's Flash game: an 800 x 500 night scene with Chinese device text, a
// lantern that circles the sky, a turning rune and a spark that follows the mouse once it moves
// over the stage. A click recolours the lantern and counts; every start and every click is saved in
// the local shared object "vesk_demo" (data.plays, data.clicks).
namespace swfgen {

// Colours a test can look for on screen.
constexpr std::uint32_t kSkyColour = 0x12344D;
constexpr std::uint32_t kLanternColour = 0xE6B85C;
// What the lantern turns into at the first, second, third click, then round again.
constexpr std::uint32_t kClickColours[] = {0x5FD068, 0x4FA3FF, 0xFF5A4A, kLanternColour};

Movie DemoGame();

} // namespace swfgen
