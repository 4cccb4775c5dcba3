#pragma once

#include "swf.h"

// The demo platform's Flash game: an 800 x 500 night scene with Chinese device text, a
// lantern that circles the sky, a turning rune and a spark that follows the mouse once it moves
// over the stage. A click recolours the lantern and counts. A key press lights the key lamp (in
// the next of its colours) and counts; the arrow keys also move the lantern's circle. Every
// start, click and key press is saved in the local shared object "vesk_demo" (data.plays,
// data.clicks, data.keys). Given the flashvar "config", the game also plays online (see
// onlinegame.h).
namespace swfgen {

// Colours a test can look for on screen.
constexpr std::uint32_t kSkyColour = 0x12344D;
constexpr std::uint32_t kLanternColour = 0xE6B85C;
// What the lantern turns into at the first, second, third click, then round again.
constexpr std::uint32_t kClickColours[] = {0x5FD068, 0x4FA3FF, 0xFF5A4A, kLanternColour};
// What the key lamp, hidden until the first key press, shows at the first, second, third press,
// then round again.
constexpr std::uint32_t kKeyColours[] = {0xB36BFF, 0x3DD6C4, 0xFF9F1C};
// How far one arrow key moves the centre of the lantern's circle, in pixels.
constexpr int kKeyStep = 40;

Movie DemoGame();

} // namespace swfgen
