/*
 * Reduces figures of lines and cubics to bounds, to a stream of sink calls or to flattened rings.
 * Emit and Flatten sanitize the tolerance first and share FlattenFigure for polylines, which
 * leaves the curves to FlattenCubic. A segment stores no start point, so flattening and bounds
 * carry the previous end along as the current point. Emit passes its segments through a Batcher,
 * which turns runs of one kind into single sink calls.
 */
#include "engine/platform/geometry/FigureSet.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kMinimumTolerance = 0.01;
constexpr double kMaxPiecesPerCubic = 4096.0;

Vec2 CubicPoint(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
    const double s = 1.0 - t;
    const double b0 = s * s * s, b1 = 3.0 * s * s * t, b2 = 3.0 * s * t * t, b3 = t * t * t;
    return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
}

// Parameters in (0, 1) where one coordinate of the cubic's derivative vanishes.
template <typename F> void ForEachExtremum(double p0, double p1, double p2, double p3, F&& f) {
    // These are the coefficients of B'(t) / 3, written as a*t^2 + b*t + c. For control values 0,
    // 1, 1, 0 they are 0, -2 and 1, so the linear case gives t = 0.5, where the curve reaches 0.75
    // and not the control value 1.
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    auto take = [&](double t) {
        if (t > 0.0 && t < 1.0) f(t);
    };
    // Dividing by a nearly zero a would be unstable, so the derivative is treated as linear, or as
    // having no root when b vanishes too.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) take(-c / b);
        return;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return;
    const double root = std::sqrt(disc);
    take((-b + root) / (2.0 * a));
    take((-b - root) / (2.0 * a));
}

// Leaves out p0, which the caller must already have included, as Bounds does with the figure's
// start or the previous end.
void IncludeCubic(Box& box, Vec2 p0, const Segment& s) {
    box.Include(s.end);
    auto add = [&](double t) { box.Include(CubicPoint(p0, s.c1, s.c2, s.end, t)); };
    ForEachExtremum(p0.x, s.c1.x, s.c2.x, s.end.x, add);
    ForEachExtremum(p0.y, s.c1.y, s.c2.y, s.end.y, add);
}

void FlattenFigure(const Figure& figure, double tolerance, std::vector<Vec2>& out) {
    out.push_back(figure.start);
    Vec2 current = figure.start;
    for (const Segment& s : figure.segments) {
        if (s.kind == SegmentKind::Line) {
            out.push_back(s.end);
        } else {
            FlattenCubic(current, s.c1, s.c2, s.end, tolerance, out);
        }
        current = s.end;
    }
}

// At most one of the two runs holds anything, because Line and Cubic each flush the other kind
// first; that keeps the segments in order.
class Batcher {
public:
    explicit Batcher(SimplifiedSink& target) : sink(target) {}
    void Line(Vec2 end) {
        FlushBeziers();
        lines.push_back(ToPoint2F(end));
    }
    void Cubic(const Segment& s) {
        FlushLines();
        beziers.push_back({ToPoint2F(s.c1), ToPoint2F(s.c2), ToPoint2F(s.end)});
    }
    void Flush() {
        FlushLines();
        FlushBeziers();
    }

private:
    void FlushLines() {
        if (!lines.empty()) sink.AddLines(lines.data(), lines.size());
        lines.clear();
    }
    void FlushBeziers() {
        if (!beziers.empty()) sink.AddBeziers(beziers.data(), beziers.size());
        beziers.clear();
    }
    SimplifiedSink& sink;
    std::vector<Point2F> lines;
    std::vector<BezierSegment> beziers;
};

} // namespace

// NaN and infinity give the default of 0.25; other values, zero and negatives included, are raised
// to at least 0.01. A second pass changes nothing, so callers may sanitize again.
double SanitizeTolerance(double tolerance) {
    if (std::isnan(tolerance) || std::isinf(tolerance)) return kDefaultFlatteningTolerance;
    return std::max(tolerance, kMinimumTolerance);
}

void FlattenCubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double tolerance, std::vector<Vec2>& out) {
    // Uniform steps of 1/n keep the chord error below |B''| / (8 n^2), and |B''| <= 6 * the larger
    // second difference of the control points.
    const Vec2 d1 = p0 - p1 * 2.0 + p2;
    const Vec2 d2 = p1 - p2 * 2.0 + p3;
    const double second = std::sqrt(std::max(Dot(d1, d1), Dot(d2, d2)));
    // With a second difference of 12 and a tolerance of 0.25 this is sqrt(36) = 6 pieces.
    double pieces = std::ceil(std::sqrt(0.75 * second / tolerance));
    // Written as a negation so that NaN ends up as one piece, as a zero second difference does.
    if (!(pieces >= 1.0)) pieces = 1.0;
    // Capping before the cast keeps a huge or infinite count within int.
    const int n = static_cast<int>(std::min(pieces, kMaxPiecesPerCubic));
    for (int i = 1; i < n; ++i) out.push_back(CubicPoint(p0, p1, p2, p3, static_cast<double>(i) / n));
    // The end is appended as given, not evaluated, so neighbouring segments meet without a
    // rounding gap.
    out.push_back(p3);
}

FigureSet FigureSet::Transformed(const Affine& map) const {
    FigureSet result;
    result.fillMode = fillMode;
    result.figures.reserve(figures.size());
    for (const Figure& f : figures) {
        Figure g{map.Apply(f.start), f.filled, f.closed, {}};
        g.segments.reserve(f.segments.size());
        for (const Segment& s : f.segments)
            g.segments.push_back({s.kind, map.Apply(s.c1), map.Apply(s.c2), map.Apply(s.end)});
        result.figures.push_back(std::move(g));
    }
    return result;
}

Box FigureSet::Bounds() const {
    Box box;
    for (const Figure& f : figures) {
        box.Include(f.start);
        Vec2 current = f.start;
        for (const Segment& s : f.segments) {
            if (s.kind == SegmentKind::Line) {
                box.Include(s.end);
            } else {
                IncludeCubic(box, current, s);
            }
            current = s.end;
        }
    }
    return box;
}

void FigureSet::Emit(SimplifiedSink& sink, SimplificationOption option, double tolerance) const {
    tolerance = SanitizeTolerance(tolerance);
    sink.SetFillMode(fillMode);
    std::vector<Vec2> flat;
    Batcher batch(sink);
    for (const Figure& f : figures) {
        sink.BeginFigure(ToPoint2F(f.start), f.filled ? FigureBegin::Filled : FigureBegin::Hollow);
        if (option == SimplificationOption::Lines) {
            flat.clear();
            FlattenFigure(f, tolerance, flat);
            // Point 0 is the start, which BeginFigure has already delivered.
            for (std::size_t i = 1; i < flat.size(); ++i) batch.Line(flat[i]);
        } else {
            for (const Segment& s : f.segments) {
                if (s.kind == SegmentKind::Line) {
                    batch.Line(s.end);
                } else {
                    batch.Cubic(s);
                }
            }
        }
        // Pending segments must reach the sink before EndFigure, or they would arrive outside
        // their figure.
        batch.Flush();
        sink.EndFigure(f.closed ? FigureEnd::Closed : FigureEnd::Open);
    }
}

FlatShape FigureSet::Flatten(double tolerance, bool includeHollow) const {
    tolerance = SanitizeTolerance(tolerance);
    FlatShape shape;
    shape.fillMode = fillMode;
    for (const Figure& f : figures) {
        if (!f.filled && !includeHollow) continue;
        Ring ring;
        ring.filled = f.filled;
        ring.closed = f.closed;
        FlattenFigure(f, tolerance, ring.points);
        shape.Add(std::move(ring));
    }
    return shape;
}

} // namespace platform
