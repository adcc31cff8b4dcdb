/*
 * Flattens figures into one list of steps, each carrying the filled flag of the figure begun last,
 * so a reader can skip hollow figures without looking back.
 */
#include "engine/platform/canvas/CanvasPath.h"

namespace platform {

void CanvasPath::BeginFigure(Point2F start, FigureBegin begin) {
    currentFilled = begin == FigureBegin::Filled;
    steps.push_back({Op::MoveTo, {start, {}, {}}, currentFilled});
}

void CanvasPath::AddLines(const Point2F* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) steps.push_back({Op::LineTo, {points[i], {}, {}}, currentFilled});
}

void CanvasPath::AddBeziers(const BezierSegment* beziers, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const BezierSegment& b = beziers[i];
        steps.push_back({Op::CurveTo, {b.point1, b.point2, b.point3}, currentFilled});
    }
}

void CanvasPath::EndFigure(FigureEnd end) {
    // An open end records nothing; the next figure's MoveTo separates the two.
    if (end == FigureEnd::Closed) steps.push_back({Op::Close, {}, currentFilled});
}

} // namespace platform
