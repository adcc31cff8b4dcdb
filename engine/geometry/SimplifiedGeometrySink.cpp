/*
 * Turns simplified geometry output into flat point lists: each line becomes a pair of points and
 * each quadratic curve a triple. BeginFigure sets the current point, and AddLines and AddBeziers
 * continue from it and move it on, so the calls must arrive in figure order. When a target is set,
 * the same figure is passed on to it, with cubics already replaced by their quadratics.
 */
#include "engine/geometry/SimplifiedGeometrySink.h"

#include "engine/geometry/HitOutline.h"
#include "engine/platform/geometry/GeometrySink.h"

namespace {

DOUBLE2 Midpoint(DOUBLE2 a, DOUBLE2 b) { return a + (b - a) * 0.5; }

} // namespace

SimplifiedGeometrySink::SimplifiedGeometrySink(platform::GeometrySink* targetSink, std::vector<DOUBLE2>* linePoints,
                                               std::vector<DOUBLE2>* curvePoints, double flatness)
    : target(targetSink), lines(linePoints), curves(curvePoints), tolerance(flatness) {}

SimplifiedGeometrySink::~SimplifiedGeometrySink() = default;

void SimplifiedGeometrySink::SetFillMode(platform::FillMode mode) {
    if (target != nullptr) target->SetFillMode(mode);
}

void SimplifiedGeometrySink::BeginFigure(platform::Point2F start, platform::FigureBegin begin) {
    figureStart = currentPoint = DOUBLE2(start);
    if (target != nullptr) target->BeginFigure(start, begin);
}

void SimplifiedGeometrySink::AddLines(const platform::Point2F* points, std::size_t count) {
    if (target != nullptr) target->AddLines(points, count);
    for (std::size_t i = 0; i < count; ++i) {
        const DOUBLE2 point(points[i]);
        // Both ends are stored, so every pair stands alone: points B and C after a start at A give
        // A, B, B, C.
        lines->push_back(currentPoint);
        lines->push_back(point);
        currentPoint = point;
    }
}

void SimplifiedGeometrySink::AddBeziers(const platform::BezierSegment* beziers, std::size_t count) {
    const std::size_t first = curves->size();
    for (std::size_t i = 0; i < count; ++i) {
        const CUBICBEZIER c{currentPoint, DOUBLE2(beziers[i].point1), DOUBLE2(beziers[i].point2),
                            DOUBLE2(beziers[i].point3)};
        // The tolerance is squared so that errors can be compared without a square root. Depth 3
        // with a forced first split gives at least 2 and at most 2 * 2 * 2 = 8 quadratics per
        // cubic.
        ToQuadratics(c, tolerance * tolerance, *curves, 3, true);
        currentPoint = c.p3;
    }
    if (target == nullptr) return;
    // Starts at the size noted on entry, so only the triples of this call are forwarded. The first
    // point of a triple is skipped because the target already stands there.
    for (std::size_t i = first; i + 2 < curves->size(); i += 3) {
        target->AddQuadraticBezier({(*curves)[i + 1].ToPoint2F(), (*curves)[i + 2].ToPoint2F()});
    }
}

void SimplifiedGeometrySink::EndFigure(platform::FigureEnd end) {
    if (target != nullptr) target->EndFigure(end);
    if (end == platform::FigureEnd::Closed) {
        lines->push_back(currentPoint);
        lines->push_back(figureStart);
    }
}

bool SimplifiedGeometrySink::Close() { return target != nullptr ? target->Close() : true; }

void SimplifiedGeometrySink::ToQuadratics(const CUBICBEZIER& c, double squaredTolerance, std::vector<DOUBLE2>& curves,
                                          int depth, bool splitFirst) {
    if (!splitFirst) {
        double t = 0.0, u = 0.0;
        // A quadratic has one control point, and it keeps both end tangents only where the lines
        // p0-p1 and p2-p3 meet.
        if (HitOutline::IntersectLines(c.p0, c.p1, c.p2, c.p3, 1e-6, t, u)) {
            const DOUBLE2 control = c.p0 + (c.p1 - c.p0) * t;
            // The quadratic's point at t = 0.5 minus the cubic's: (2 p0 + 4 control + 2 p3) / 8
            // less (p0 + 3 p1 + 3 p2 + p3) / 8.
            const DOUBLE2 error = (c.p0 - 3.0 * c.p1 - 3.0 * c.p2 + c.p3 + 4.0 * control) / 8.0;
            if (!(error.x * error.x + error.y * error.y > squaredTolerance)) {
                curves.insert(curves.end(), {c.p0, control, c.p3});
                return;
            }
        }
    }
    // The recursion ends here whatever the error is, with the midpoint of the inner control points
    // as control.
    if (depth == 0) {
        curves.insert(curves.end(), {c.p0, Midpoint(c.p1, c.p2), c.p3});
        return;
    }
    CUBICBEZIER first, second;
    SplitCubic(c, first, second);
    ToQuadratics(first, squaredTolerance, curves, depth - 1, false);
    ToQuadratics(second, squaredTolerance, curves, depth - 1, false);
}

void SimplifiedGeometrySink::SplitCubic(const CUBICBEZIER& c, CUBICBEZIER& first, CUBICBEZIER& second) {
    const DOUBLE2 m01 = Midpoint(c.p0, c.p1), m12 = Midpoint(c.p1, c.p2), m23 = Midpoint(c.p2, c.p3);
    const DOUBLE2 m012 = Midpoint(m01, m12), m123 = Midpoint(m12, m23);
    // Both halves share this point, so no gap opens. In one coordinate, 0, 8, 8, 0 splits into 0,
    // 4, 6, 6 and 6, 6, 4, 0.
    const DOUBLE2 mid = Midpoint(m012, m123);
    first = {c.p0, m01, m012, mid};
    second = {mid, m123, m23, c.p3};
}
