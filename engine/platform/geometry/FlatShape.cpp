/*
 * Answers containment, proximity and length questions about rings of straight edges. Add computes
 * the boxes that the queries use to skip rings early, so a ring pushed in directly could be
 * overlooked. The queries walk edges through AnyFilledEdge, whose callback ends the walk by
 * returning true; checking that the ring is filled is left to the caller.
 */
#include "engine/platform/geometry/FlatShape.h"

#include <cmath>

namespace platform {

namespace {

// Calls f(a, b) for every edge of a filled ring, the closing edge included.
template <typename F> bool AnyFilledEdge(const Ring& ring, F&& f) {
    const auto& pts = ring.points;
    // A lone point counts as one zero-length edge, so distance tests still find it; an empty ring
    // yields false.
    if (pts.size() < 2) return pts.size() == 1 && f(pts[0], pts[0]);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if (f(pts[i], pts[i + 1])) return true;
    }
    return f(pts.back(), pts.front());
}

Box EdgeBox(Vec2 a, Vec2 b) {
    Box box;
    box.Include(a);
    box.Include(b);
    return box;
}

} // namespace

void FlatShape::Add(Ring ring) {
    ring.box = Box{};
    for (const Vec2& p : ring.points) ring.box.Include(p);
    box.Include(ring.box);
    rings.push_back(std::move(ring));
}

int FlatShape::WindingAt(Vec2 p, int& crossings) const {
    int winding = 0;
    crossings = 0;
    for (const Ring& ring : rings) {
        if (!ring.filled || ring.points.size() < 3) continue;
        if (p.y < ring.box.top || p.y > ring.box.bottom || p.x > ring.box.right) continue;
        AnyFilledEdge(ring, [&](Vec2 a, Vec2 b) {
            // Counts the edges crossed by a ray from p towards larger x. The y range includes one
            // end only, so an outline passing through a vertex on the ray counts once. For the
            // square (0,0), (10,0), (10,10), (0,10) and p = (5,5), only the edge at x = 10 counts:
            // its cross product is 50 and the winding becomes 1.
            if (a.y <= p.y) {
                if (b.y > p.y && Cross(b - a, p - a) > 0.0) {
                    ++winding;
                    ++crossings;
                }
            } else if (b.y <= p.y && Cross(b - a, p - a) < 0.0) {
                --winding;
                ++crossings;
            }
            return false;
        });
    }
    return winding;
}

bool FlatShape::NearFilledBoundary(Vec2 p, double tolerance) const {
    const double limit = tolerance * tolerance;
    for (const Ring& ring : rings) {
        if (!ring.filled || !ring.box.Contains(p, tolerance)) continue;
        const bool near = AnyFilledEdge(ring, [&](Vec2 a, Vec2 b) { return SegmentDistanceSquared(p, a, b) <= limit; });
        if (near) return true;
    }
    return false;
}

bool FlatShape::FillContains(Vec2 p, double tolerance) const {
    if (!box.Contains(p, tolerance)) return false;
    int crossings = 0;
    const int winding = WindingAt(p, crossings);
    // Two nested rings running the same way give winding 2 and two crossings: inside for Winding,
    // outside for Alternate.
    const bool inside = fillMode == FillMode::Winding ? winding != 0 : (crossings % 2) != 0;
    return inside || NearFilledBoundary(p, tolerance);
}

bool FlatShape::BoundariesWithin(const FlatShape& other, double distance) const {
    const double limit = distance * distance;
    for (const Ring& mine : rings) {
        if (!mine.filled) continue;
        for (const Ring& theirs : other.rings) {
            if (!theirs.filled || !mine.box.Intersects(theirs.box, distance)) continue;
            const bool near = AnyFilledEdge(mine, [&](Vec2 a, Vec2 b) {
                // The box tests are widened by the distance, so they drop only edges that cannot
                // be near enough.
                if (!EdgeBox(a, b).Intersects(theirs.box, distance)) return false;
                return AnyFilledEdge(theirs, [&](Vec2 c, Vec2 d) {
                    if (!EdgeBox(c, d).Intersects(EdgeBox(a, b), distance)) return false;
                    return SegmentsDistanceSquared(a, b, c, d) <= limit;
                });
            });
            if (near) return true;
        }
    }
    return false;
}

double FlatShape::FilledPerimeter() const {
    double total = 0.0;
    for (const Ring& ring : rings) {
        if (!ring.filled) continue;
        AnyFilledEdge(ring, [&](Vec2 a, Vec2 b) {
            // A two-point ring counts its length twice, there and back.
            total += std::hypot(b.x - a.x, b.y - a.y);
            return false;
        });
    }
    return total;
}

} // namespace platform
