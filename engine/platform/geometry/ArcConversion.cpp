/*
 * Turns elliptical arcs and whole ellipses into cubic Bézier segments. AppendArc finds the
 * ellipse's centre, start angle and sweep from the two end points, falling back to a straight line
 * when the numbers don't allow an arc. AppendUnitArc then builds the pieces on the unit circle,
 * and EllipseFrame maps them onto the real ellipse; EllipseFigure uses the same helper for a full
 * turn. Last points are passed in exactly, so outlines join without rounding gaps.
 */
#include "engine/platform/geometry/ArcConversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kPi = std::numbers::pi;

struct EllipseFrame {
    Vec2 center;
    double rx;
    double ry;
    double cosPhi;
    double sinPhi;

    // Scales, then rotates, then moves. A Bézier curve keeps its shape under such a mapping, so
    // control points can be worked out on the unit circle and mapped like any other point.
    Vec2 Map(Vec2 unit) const {
        const double x = rx * unit.x, y = ry * unit.y;
        return {center.x + cosPhi * x - sinPhi * y, center.y + sinPhi * x + cosPhi * y};
    }
};

// Cubic pieces of at most a quarter turn from angle `start` through `sweep` radians. When `exactEnd` is
// given the last piece ends exactly there rather than at a point recomputed with rounding.
void AppendUnitArc(const EllipseFrame& frame, double start, double sweep, std::vector<Segment>& out,
                   const Vec2* exactEnd) {
    // The small subtraction keeps rounding from adding a piece: a half turn that comes out a hair
    // above 2 still gives 2.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2.0) - 1e-9)));
    const double step = sweep / pieces;
    // Handle length along the tangent, about 0.5523 for a quarter turn. A negative sweep makes it
    // negative, which turns the handles the other way.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    for (int i = 0; i < pieces; ++i) {
        const double a = start + step * i;
        const double b = a + step;
        const Vec2 pa{std::cos(a), std::sin(a)};
        const Vec2 pb{std::cos(b), std::sin(b)};
        Segment s;
        s.kind = SegmentKind::Cubic;
        s.c1 = frame.Map({pa.x - k * pa.y, pa.y + k * pa.x});
        s.c2 = frame.Map({pb.x + k * pb.y, pb.y - k * pb.x});
        s.end = (exactEnd != nullptr && i == pieces - 1) ? *exactEnd : frame.Map(pb);
        out.push_back(s);
    }
}

// Signed, from -pi to pi; the vectors need not have unit length.
double AngleBetween(Vec2 u, Vec2 v) { return std::atan2(Cross(u, v), Dot(u, v)); }

bool Finite(double v) { return std::isfinite(v); }

} // namespace

void AppendArc(Vec2 from, const ArcSegment& arc, std::vector<Segment>& out) {
    const Vec2 to = ToVec2(arc.point);
    if (from == to) return;
    double rx = std::abs(static_cast<double>(arc.size.x));
    double ry = std::abs(static_cast<double>(arc.size.y));
    const double phi = static_cast<double>(arc.rotationAngle) * kPi / 180.0;
    // Written as !(rx > 0.0) so that NaN is caught along with zero.
    if (!(rx > 0.0) || !(ry > 0.0) || !Finite(rx) || !Finite(ry) || !Finite(phi)) {
        out.push_back({SegmentKind::Line, {}, {}, to});
        return;
    }
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const Vec2 half = (from - to) * 0.5;
    const Vec2 p{cosPhi * half.x + sinPhi * half.y, -sinPhi * half.x + cosPhi * half.y};
    // Above 1 the ellipse is too small to reach both points. With the points 10 apart and radii of
    // 2, lambda is 25 / 4 = 6.25, and scaling by 2.5 gives the radii of 5 that just fit.
    const double lambda = (p.x * p.x) / (rx * rx) + (p.y * p.y) / (ry * ry);
    if (lambda > 1.0) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const bool large = arc.arcSize == ArcSize::Large;
    const bool positive = arc.sweepDirection == SweepDirection::Clockwise;
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double denominator = rx2 * p.y * p.y + ry2 * p.x * p.x;
    // After scaling, the difference should be zero but can round to just below it, hence the max.
    // For a circle of radius 5 and points 6 apart the coefficient is 4/3, which puts the centre 4
    // from the chord's middle.
    double coefficient = std::sqrt(std::max(0.0, (rx2 * ry2 - denominator) / denominator));
    // Two ellipses pass through both points, one centre on each side of the chord; the two flags
    // choose the side.
    if (large == positive) coefficient = -coefficient;
    const Vec2 cp{coefficient * rx * p.y / ry, -coefficient * ry * p.x / rx};
    const Vec2 mid = (from + to) * 0.5;
    const EllipseFrame frame{
        {cosPhi * cp.x - sinPhi * cp.y + mid.x, sinPhi * cp.x + cosPhi * cp.y + mid.y}, rx, ry, cosPhi, sinPhi};
    const Vec2 u{(p.x - cp.x) / rx, (p.y - cp.y) / ry};
    const Vec2 v{(-p.x - cp.x) / rx, (-p.y - cp.y) / ry};
    const double start = AngleBetween({1.0, 0.0}, u);
    double sweep = AngleBetween(u, v);
    // The measured angle may run the wrong way round; a full turn brings it to the asked
    // direction, so -90 degrees becomes 270 for Clockwise.
    if (!positive && sweep > 0.0) sweep -= 2.0 * kPi;
    if (positive && sweep < 0.0) sweep += 2.0 * kPi;
    // Extreme radii or coordinates can overflow on the way here.
    if (!Finite(start) || !Finite(sweep)) {
        out.push_back({SegmentKind::Line, {}, {}, to});
        return;
    }
    AppendUnitArc(frame, start, sweep, out, &to);
}

Figure EllipseFigure(Vec2 center, double radiusX, double radiusY) {
    const double rx = std::abs(radiusX), ry = std::abs(radiusY);
    // A cubic quarter circle strays by about 2.7e-4 of its radius; the error falls with the sixth power
    // of the piece's angle.
    int pieces = 4;
    // At radius 100, four pieces would stray by 0.027, above the limit of 0.001; eight stray by
    // about 0.0004, so the loop stops at eight.
    const double radius = std::max(rx, ry);
    while (pieces < 256 && radius * 2.7e-4 * std::pow(4.0 / pieces, 6.0) > 1e-3) pieces *= 2;
    const EllipseFrame frame{center, rx, ry, 1.0, 0.0};
    Figure figure;
    figure.start = frame.Map({1.0, 0.0});
    figure.filled = true;
    figure.closed = true;
    // At most a quarter turn, so each call below adds a single piece, and the last one ends
    // exactly on the start point.
    const double step = 2.0 * kPi / pieces;
    for (int i = 0; i < pieces; ++i)
        AppendUnitArc(frame, step * i, step, figure.segments, i + 1 == pieces ? &figure.start : nullptr);
    return figure;
}

} // namespace platform
