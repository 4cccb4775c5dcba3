#pragma once

#include "swf.h"

#include <cstdint>
#include <utility>
#include <vector>

// Filled outlines for DefineShape3, built from absolute points in twips.
namespace swfgen {

struct Point {
    std::int32_t x = 0, y = 0;
};

struct Segment {
    bool curved = false;
    Point control; // curves only: the quadratic control point
    Point to;
};

struct Path {
    Rgba colour;
    Point start;
    std::vector<Segment> segments;
};

Path Circle(Point centre, std::int32_t radius, Rgba colour);
Path Polygon(const std::vector<Point>& corners, Rgba colour);

// One shape made of the paths, each filled with its own colour, later ones on top.
Tag DefineShape3(std::uint16_t shapeId, const std::vector<Path>& paths);

} // namespace swfgen
