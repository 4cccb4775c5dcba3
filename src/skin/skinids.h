#pragma once

#include <QRgb>

// The key colour: frame pixels of exactly this colour are see-through and click-through,
// and colour-keyed copies leave them out.
constexpr QRgb kKeyColour = 0xffff00ffu;

// Skin picture ids, as the pictures are addressed in the resources.
constexpr int IDB_LOBBY_BACKGROUND = 194;
constexpr int IDB_CAPTION_LEFT = 226;
constexpr int IDB_CAPTION_MIDDLE = 227;
constexpr int IDB_CAPTION_RIGHT = 228;
constexpr int IDB_MENU_BUTTON = 229;
constexpr int IDI_APP = 188;
