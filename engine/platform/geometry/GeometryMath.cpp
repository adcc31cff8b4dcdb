/*
 * Grows boxes and measures squared distances for the flattened-shape queries; squares let callers
 * compare against a squared limit without a root.
 */
#include "engine/platform/geometry/GeometryMath.h"

#include <algorithm>

namespace platform {

void Box::Include(Vec2 p) {
    // The empty box holds 1 and -1 as markers, which must be overwritten and not merged. A single
    // point then gives left == right, which is not empty.
    if (Empty()) {
        left = right = p.x;
        top = bottom = p.y;
        return;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
}

void Box::Include(const Box& other) {
    if (other.Empty()) return;
    Include(Vec2{other.left, other.top});
    Include(Vec2{other.right, other.bottom});
}

double SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double length2 = Dot(ab, ab);
    // A zero-length segment uses t = 0, giving the distance to a. For p = (3,4) and the segment
    // (0,0)-(10,0), t is 0.3 and the result 16.
    double t = length2 > 0.0 ? Dot(p - a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const Vec2 d = p - (a + ab * t);
    return Dot(d, d);
}

namespace {

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double d1 = Cross(b - a, c - a);
    const double d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c);
    const double d4 = Cross(d - c, b - c);
    return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

} // namespace

double SegmentsDistanceSquared(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Touching or collinear segments do not count as crossing, but an endpoint distance below
    // covers them.
    if (SegmentsCross(a, b, c, d)) return 0.0;
    return std::min({SegmentDistanceSquared(a, c, d), SegmentDistanceSquared(b, c, d), SegmentDistanceSquared(c, a, b),
                     SegmentDistanceSquared(d, a, b)});
}

} // namespace platform
