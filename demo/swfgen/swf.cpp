#include "swf.h"

namespace swfgen {
namespace {

constexpr std::size_t kShortTagLimit = 0x3f;

void WriteTranslation(BitWriter& bits, std::int32_t x, std::int32_t y)
{
    bits.Unsigned(0, 1); // no scale
    bits.Unsigned(0, 1); // no rotation
    const int size = SignedBits({x, y});
    bits.Unsigned(size, 5);
    bits.Signed(x, size);
    bits.Signed(y, size);
}

} // namespace

Rgba Rgb(std::uint32_t rgb)
{
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
}

void WriteRect(BitWriter& bits, const Rect& rect)
{
    const int size = SignedBits({rect.xMin, rect.xMax, rect.yMin, rect.yMax});
    bits.Unsigned(size, 5);
    for (const std::int32_t value : {rect.xMin, rect.xMax, rect.yMin, rect.yMax})
        bits.Signed(value, size);
}

Bytes EncodeTags(const std::vector<Tag>& tags)
{
    ByteWriter out;
    for (const Tag& tag : tags) {
        if (tag.body.size() < kShortTagLimit) {
            out.U16(std::uint16_t(tag.code << 6 | tag.body.size()));
        } else {
            out.U16(std::uint16_t(tag.code << 6 | kShortTagLimit));
            out.U32(std::uint32_t(tag.body.size()));
        }
        out.Append(tag.body);
    }
    return out.Data();
}

Bytes EncodeMovie(const Movie& movie)
{
    BitWriter frame;
    WriteRect(frame, movie.frame);
    ByteWriter body;
    body.Append(frame.Finish());
    body.U16(std::uint16_t(movie.framesPerSecond << 8)); // 8.8 fixed point
    body.U16(movie.frameCount);
    std::vector<Tag> tags = movie.tags;
    tags.push_back({kEnd, {}});
    body.Append(EncodeTags(tags));

    constexpr std::size_t kHeaderSize = 8;
    ByteWriter file;
    for (const char c : {'F', 'W', 'S'})
        file.U8(std::uint8_t(c));
    file.U8(movie.version);
    file.U32(std::uint32_t(kHeaderSize + body.Size()));
    file.Append(body.Data());
    return file.Data();
}

Tag FileAttributes(bool useNetwork)
{
    ByteWriter body;
    body.U32(useNetwork ? 0x01 : 0x00); // no AS3, no metadata: an ActionScript 1/2 movie
    return {kFileAttributes, body.Data()};
}

Tag SetBackgroundColor(std::uint32_t rgb)
{
    const Rgba colour = Rgb(rgb);
    return {kSetBackgroundColor, {colour.r, colour.g, colour.b}};
}

Tag ShowFrame()
{
    return {kShowFrame, {}};
}

Tag DoAction(const Bytes& actions)
{
    Bytes body = actions;
    body.push_back(0); // ActionEndFlag
    return {kDoAction, body};
}

Tag PlaceObject2(const Placement& placement)
{
    constexpr std::uint8_t kHasName = 0x20, kHasMatrix = 0x04, kHasCharacter = 0x02;
    ByteWriter body;
    body.U8(kHasCharacter | kHasMatrix | (placement.name.empty() ? 0 : kHasName));
    body.U16(placement.depth);
    body.U16(placement.characterId);
    BitWriter matrix;
    WriteTranslation(matrix, placement.x, placement.y);
    body.Append(matrix.Finish());
    if (!placement.name.empty())
        body.String(placement.name);
    return {kPlaceObject2, body.Data()};
}

Tag DefineSprite(std::uint16_t spriteId, std::uint16_t characterId)
{
    ByteWriter body;
    body.U16(spriteId);
    body.U16(1); // frames
    body.Append(EncodeTags({PlaceObject2({1, characterId, 0, 0, {}}), ShowFrame(), {kEnd, {}}}));
    return {kDefineSprite, body.Data()};
}

Tag DefineDeviceFont(std::uint16_t fontId, const std::string& name)
{
    constexpr std::uint8_t kWideCodes = 0x04;
    constexpr std::uint8_t kSimplifiedChinese = 4;
    ByteWriter body;
    body.U16(fontId);
    body.U8(kWideCodes);
    body.U8(kSimplifiedChinese);
    body.U8(std::uint8_t(name.size()));
    for (const char c : name)
        body.U8(std::uint8_t(c));
    body.U16(0); // no glyphs
    body.U16(0); // code table offset, written by Flash even without glyphs
    return {kDefineFont2, body.Data()};
}

Tag DefineEditText(const TextField& field)
{
    constexpr std::uint8_t kHasText = 0x80, kReadOnly = 0x08, kHasTextColor = 0x04, kHasFont = 0x01;
    constexpr std::uint8_t kHasLayout = 0x20, kNoSelect = 0x10;
    ByteWriter body;
    body.U16(field.id);
    BitWriter bounds;
    WriteRect(bounds, field.bounds);
    body.Append(bounds.Finish());
    body.U8(kHasText | kReadOnly | kHasTextColor | kHasFont);
    body.U8(kHasLayout | kNoSelect);
    body.U16(field.fontId);
    body.U16(field.heightTwips);
    for (const std::uint8_t channel :
         {field.colour.r, field.colour.g, field.colour.b, field.colour.a})
        body.U8(channel);
    body.U8(std::uint8_t(field.align));
    body.U16(0);     // left margin
    body.U16(0);     // right margin
    body.U16(0);     // indent
    body.U16(0);     // leading
    body.String(""); // no variable bound to the text
    body.String(field.text);
    return {kDefineEditText, body.Data()};
}

} // namespace swfgen
