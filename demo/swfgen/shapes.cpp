#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace swfgen {
namespace {

constexpr int kCircleSegments = 8;

Point OnCircle(Point centre, double radius, double angle)
{
    return {centre.x + std::int32_t(std::lround(radius * std::cos(angle))),
            centre.y + std::int32_t(std::lround(radius * std::sin(angle)))};
}

Rect Bounds(const std::vector<Path>& paths)
{
    Rect bounds{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    const auto include = [&bounds](Point point) {
        bounds.xMin = std::min(bounds.xMin, point.x);
        bounds.xMax = std::max(bounds.xMax, point.x);
        bounds.yMin = std::min(bounds.yMin, point.y);
        bounds.yMax = std::max(bounds.yMax, point.y);
    };
    for (const Path& path : paths) {
        include(path.start);
        for (const Segment& segment : path.segments) {
            include(segment.control);
            include(segment.to);
        }
    }
    return bounds;
}

int UnsignedBits(std::uint32_t value)
{
    int bits = 1;
    while ((value >> bits) != 0)
        ++bits;
    return bits;
}

// A style change that moves the pen to the path's start and picks its fill (1-based).
void WriteStart(BitWriter& bits, const Path& path, std::uint32_t fill, int fillBits)
{
    bits.Unsigned(0, 1);       // style change record
    bits.Unsigned(0b00011, 5); // new styles, line, fill 1: no; fill 0, move to: yes
    const int size = SignedBits({path.start.x, path.start.y});
    bits.Unsigned(size, 5);
    bits.Signed(path.start.x, size);
    bits.Signed(path.start.y, size);
    bits.Unsigned(fill, fillBits);
}

void WriteEdge(BitWriter& bits, Point from, const Segment& segment)
{
    const Point control = segment.curved ? segment.control : from;
    const std::int32_t cx = control.x - from.x, cy = control.y - from.y;
    const std::int32_t ax = segment.to.x - control.x, ay = segment.to.y - control.y;
    const int size = std::max(2, SignedBits({cx, cy, ax, ay}));
    bits.Unsigned(1, 1); // edge record
    bits.Unsigned(segment.curved ? 0 : 1, 1);
    bits.Unsigned(size - 2, 4);
    if (segment.curved) {
        for (const std::int32_t delta : {cx, cy, ax, ay})
            bits.Signed(delta, size);
        return;
    }
    bits.Unsigned(1, 1); // general line: both deltas follow
    bits.Signed(segment.to.x - from.x, size);
    bits.Signed(segment.to.y - from.y, size);
}

} // namespace

Path Circle(Point centre, std::int32_t radius, Rgba colour)
{
    constexpr double kStep = 2 * std::numbers::pi / kCircleSegments;
    // A quadratic's control point lies where the tangents at both ends meet.
    const double controlRadius = radius / std::cos(kStep / 2);
    Path path{colour, OnCircle(centre, radius, 0), {}};
    for (int i = 1; i <= kCircleSegments; ++i) {
        path.segments.push_back({true, OnCircle(centre, controlRadius, (i - 0.5) * kStep),
                                 OnCircle(centre, radius, i * kStep)});
    }
    path.segments.back().to = path.start; // close exactly, whatever the rounding
    return path;
}

Path Polygon(const std::vector<Point>& corners, Rgba colour)
{
    Path path{colour, corners.front(), {}};
    for (std::size_t i = 1; i <= corners.size(); ++i)
        path.segments.push_back({false, {}, corners[i % corners.size()]});
    return path;
}

Tag DefineShape3(std::uint16_t shapeId, const std::vector<Path>& paths)
{
    ByteWriter body;
    body.U16(shapeId);
    BitWriter bounds;
    WriteRect(bounds, Bounds(paths));
    body.Append(bounds.Finish());
    body.U8(std::uint8_t(paths.size())); // fill styles: one solid colour per path
    for (const Path& path : paths) {
        body.U8(0x00);
        for (const std::uint8_t channel :
             {path.colour.r, path.colour.g, path.colour.b, path.colour.a})
            body.U8(channel);
    }
    body.U8(0); // no line styles

    const int fillBits = UnsignedBits(std::uint32_t(paths.size()));
    BitWriter records;
    records.Unsigned(fillBits, 4);
    records.Unsigned(0, 4); // line style bits
    for (std::size_t i = 0; i < paths.size(); ++i) {
        WriteStart(records, paths[i], std::uint32_t(i + 1), fillBits);
        Point pen = paths[i].start;
        for (const Segment& segment : paths[i].segments) {
            WriteEdge(records, pen, segment);
            pen = segment.to;
        }
    }
    records.Unsigned(0, 6); // end of shape
    body.Append(records.Finish());
    return {kDefineShape3, body.Data()};
}

} // namespace swfgen
