#pragma once
// A path recorded for the canvas: figures of lines and cubic Béziers with a fill rule.

#include <cstddef>
#include <vector>

#include "engine/platform/canvas/ContentStamp.h"
#include "engine/platform/geometry/SimplifiedSink.h"

namespace platform {

/// Records what a geometry delivers through the simplified-sink protocol so the canvas can fill or
/// stroke it later. Hollow figures are kept for strokes and skipped by fills. Main thread.
class CanvasPath : public SimplifiedSink {
public:
    enum class Op { MoveTo, LineTo, CurveTo, Close };

    /// One recorded step; MoveTo and LineTo use `points[0]`, CurveTo all three.
    struct Step {
        Op op;
        Point2F points[3];
        bool filled; // of the figure this step belongs to
    };

    void SetFillMode(FillMode mode) override { fillMode = mode; }
    void BeginFigure(Point2F start, FigureBegin begin) override;
    void AddLines(const Point2F* points, std::size_t count) override;
    void AddBeziers(const BezierSegment* beziers, std::size_t count) override;
    void EndFigure(FigureEnd end) override;
    /// Always succeeds: a recorded path has nothing to refuse.
    bool Close() override { return true; }

    /// Convenience for callers that have points rather than a sink source: one line per point.
    void AddLine(Point2F point) { AddLines(&point, 1); }

    /// Which shape, in which state, the path was made from (unknown by default); two paths with the
    /// same known stamp hold the same figures.
    void SetSource(ContentStamp stamp) { source = stamp; }
    ContentStamp GetSource() const { return source; }

    FillMode GetFillMode() const { return fillMode; }
    const std::vector<Step>& Steps() const { return steps; }
    bool IsEmpty() const { return steps.empty(); }

private:
    FillMode fillMode = FillMode::Alternate;
    bool currentFilled = true;
    std::vector<Step> steps;
    ContentStamp source{};
};

} // namespace platform
