/*
 * Writes the described figures straight into the path's FigureSet, converting points to doubles
 * and quadratics and arcs to cubics. Each segment method asks Accepting first, which makes sure
 * that an open figure exists at the back of the list. Once Close has set the path's closed flag,
 * further calls are ignored.
 */
#include "engine/platform/geometry/PathGeometrySink.h"

#include "engine/platform/geometry/ArcConversion.h"

namespace platform {

PathGeometrySink::PathGeometrySink(std::shared_ptr<PathGeometry> target) : path(std::move(target)) {}

// Does not close the path: a sink dropped without Close leaves it incomplete for good, since Open
// hands out only one sink.
PathGeometrySink::~PathGeometrySink() = default;

// Not a pure test: a segment arriving after EndFigure starts a new filled, open figure at the pen
// position. After an open figure ending at (5,5) that is (5,5); after a closed one it is that
// figure's start. With no earlier figure there is no pen, so the segment is dropped.
bool PathGeometrySink::Accepting() {
    if (!path || path->closed.load()) return false;
    if (inFigure) return true;
    auto& figures = path->data->figures;
    if (figures.empty()) return false;
    const Figure& last = figures.back();
    // Copied by value, because the push_back below may move the figures and leave last dangling.
    const Vec2 pen = last.closed || last.segments.empty() ? last.start : last.segments.back().end;
    figures.push_back({pen, true, false, {}});
    inFigure = true;
    return true;
}

// Needs at least one figure, so call it only after Accepting has returned true.
Vec2 PathGeometrySink::CurrentPoint() const {
    const Figure& f = path->data->figures.back();
    return f.segments.empty() ? f.start : f.segments.back().end;
}

void PathGeometrySink::SetFillMode(FillMode mode) {
    if (path && !path->closed.load()) path->data->fillMode = mode;
}

void PathGeometrySink::BeginFigure(Point2F start, FigureBegin begin) {
    if (!path || path->closed.load()) return;
    path->data->figures.push_back({ToVec2(start), begin == FigureBegin::Filled, false, {}});
    inFigure = true;
}

void PathGeometrySink::AddLines(const Point2F* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) AddLine(points[i]);
}

void PathGeometrySink::AddBeziers(const BezierSegment* beziers, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) AddBezier(beziers[i]);
}

void PathGeometrySink::EndFigure(FigureEnd end) {
    if (!path || path->closed.load() || !inFigure) return;
    path->data->figures.back().closed = end == FigureEnd::Closed;
    inFigure = false;
}

bool PathGeometrySink::Close() {
    if (!path || path->closed.load()) return false;
    inFigure = false;
    // This store comes after all writes to the figures, so a thread that sees IsComplete return
    // true also sees the whole description.
    path->closed.store(true);
    return true;
}

void PathGeometrySink::AddLine(Point2F point) {
    if (!Accepting()) return;
    path->data->figures.back().segments.push_back({SegmentKind::Line, {}, {}, ToVec2(point)});
}

void PathGeometrySink::AddBezier(const BezierSegment& bezier) {
    if (!Accepting()) return;
    path->data->figures.back().segments.push_back(
        {SegmentKind::Cubic, ToVec2(bezier.point1), ToVec2(bezier.point2), ToVec2(bezier.point3)});
}

void PathGeometrySink::AddQuadraticBezier(const QuadraticBezierSegment& bezier) {
    if (!Accepting()) return;
    // Degree elevation: the cubic with these control points traces the quadratic exactly.
    const Vec2 p0 = CurrentPoint(), q = ToVec2(bezier.point1), p2 = ToVec2(bezier.point2);
    // For p0 = (0,0), q = (3,6) and p2 = (6,0) the control points become (2,4) and (4,4).
    path->data->figures.back().segments.push_back(
        {SegmentKind::Cubic, p0 + (q - p0) * (2.0 / 3.0), p2 + (q - p2) * (2.0 / 3.0), p2});
}

void PathGeometrySink::AddArc(const ArcSegment& arc) {
    if (!Accepting()) return;
    AppendArc(CurrentPoint(), arc, path->data->figures.back().segments);
}

} // namespace platform
