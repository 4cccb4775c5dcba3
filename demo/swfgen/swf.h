#pragma once

#include "bytes.h"

#include <cstdint>
#include <string>
#include <vector>

// The SWF container and the tags the demo game is made of. Coordinates are in twips, twenty
// to the pixel.
namespace swfgen {

constexpr int kTwips = 20;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// From 0xRRGGBB.
Rgba Rgb(std::uint32_t rgb);

struct Rect {
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

struct Tag {
    std::uint16_t code = 0;
    Bytes body;
};

// Tag codes used here.
enum TagCode : std::uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kSetBackgroundColor = 9,
    kDoAction = 12,
    kPlaceObject2 = 26,
    kDefineShape3 = 32,
    kDefineEditText = 37,
    kDefineSprite = 39,
    kDefineFont2 = 48,
    kFileAttributes = 69,
};

void WriteRect(BitWriter& bits, const Rect& rect);
// The bytes of a tag list, each tag with its header.
Bytes EncodeTags(const std::vector<Tag>& tags);

struct Movie {
    std::uint8_t version = 8;
    Rect frame;
    std::uint16_t framesPerSecond = 24;
    std::uint16_t frameCount = 1;
    std::vector<Tag> tags; // without the closing End tag
};

// The whole uncompressed file ("FWS").
Bytes EncodeMovie(const Movie& movie);

Tag FileAttributes(bool useNetwork);
Tag SetBackgroundColor(std::uint32_t rgb);
Tag ShowFrame();
Tag DoAction(const Bytes& actions);

// Places a character at a depth, moved to (x, y) in twips; a name makes it reachable from
// script.
struct Placement {
    std::uint16_t depth = 1;
    std::uint16_t characterId = 0;
    std::int32_t x = 0, y = 0;
    std::string name;
};
Tag PlaceObject2(const Placement& placement);

// A movie clip of one frame that shows one character at its origin: script can move,
// turn and recolour it, which it cannot do with a bare shape.
Tag DefineSprite(std::uint16_t spriteId, std::uint16_t characterId);

// A font without outlines: the player draws its text with the device font of that name.
Tag DefineDeviceFont(std::uint16_t fontId, const std::string& name);

enum class Align : std::uint8_t { Left = 0, Right = 1, Center = 2 };
struct TextField {
    std::uint16_t id = 0;
    Rect bounds;
    std::uint16_t fontId = 0;
    std::uint16_t heightTwips = 0;
    Rgba colour;
    Align align = Align::Left;
    std::string text;
};
// A read-only, unselectable dynamic text field in a device font.
Tag DefineEditText(const TextField& field);

} // namespace swfgen
