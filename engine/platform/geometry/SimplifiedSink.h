#pragma once
// Receiver of a geometry's simplified outline: figures of lines and cubic Béziers, in order.

#include <cstddef>

#include "engine/platform/geometry/GeometryTypes.h"

namespace platform {

/// Receives a geometry's simplified outline, figure by figure, in the order of the calls below.
class SimplifiedSink {
public:
    virtual ~SimplifiedSink() = default;

    /// Fill rule of the figures that follow. Called once before the first figure.
    virtual void SetFillMode(FillMode mode) = 0;
    /// Starts a figure at `start`.
    virtual void BeginFigure(Point2F start, FigureBegin begin) = 0;
    /// Straight segments from the current point through each of `points` in turn.
    virtual void AddLines(const Point2F* points, std::size_t count) = 0;
    /// Cubic Bézier segments, each starting where the previous one ended.
    virtual void AddBeziers(const BezierSegment* beziers, std::size_t count) = 0;
    /// Ends the current figure; a closed figure has an implied segment back to its start.
    virtual void EndFigure(FigureEnd end) = 0;
    /// Finishes the output. Returns false when the sink could not accept what it was given.
    virtual bool Close() = 0;
};

} // namespace platform
