#pragma once
// Boolean operations and areas of flattened shapes, computed with Clipper on integer coordinates.

#include <vector>

#include "engine/platform/geometry/FlatShape.h"

namespace platform {

class PolygonClipper {
public:
    // Units per pixel on Clipper's integer grid: keeps 1/1024 of a unit.
    static constexpr double kScale = 1024.0;

    // The combination of the filled areas of a and b as closed rings; false when Clipper fails.
    static bool Combine(const FlatShape& a, const FlatShape& b, CombineMode mode,
                        std::vector<std::vector<Vec2>>& rings);
    // Filled area of `shape` under its fill mode.
    static double Area(const FlatShape& shape);
    // Area of the intersection of the filled areas; negative when Clipper fails.
    static double IntersectionArea(const FlatShape& a, const FlatShape& b);
};

} // namespace platform
