#pragma once
// A geometry flattened to polylines: the form in which point containment, areas and relations are
// computed.

#include <vector>

#include "engine/platform/geometry/GeometryMath.h"
#include "engine/platform/geometry/GeometryTypes.h"

namespace platform {

struct Ring {
    std::vector<Vec2> points;
    bool filled = true;
    bool closed = false;
    Box box;
};

class FlatShape {
public:
    FillMode fillMode = FillMode::Alternate;
    std::vector<Ring> rings;
    Box box;

    // Adds a ring and keeps the boxes current.
    void Add(Ring ring);
    // True when p lies in the filled area under the fill mode, or within `tolerance` of its boundary.
    // Filled rings count as closed.
    bool FillContains(Vec2 p, double tolerance) const;
    // True when some filled boundary of this shape comes within `distance` of a filled boundary of other.
    bool BoundariesWithin(const FlatShape& other, double distance) const;
    // Boundary length of the filled rings, closing edges included.
    double FilledPerimeter() const;

private:
    int WindingAt(Vec2 p, int& crossings) const;
    bool NearFilledBoundary(Vec2 p, double tolerance) const;
};

} // namespace platform
