#pragma once
// Records a path's description into its PathGeometry. Quadratic Béziers and arcs are stored as cubics.
// A segment while no figure is open starts a filled figure where the last one left the pen (its start
// when it was closed, its end when open), as SVG continues after a close; before any figure it is
// dropped, and so is an EndFigure with no open figure. BeginFigure while a figure is open ends that one
// open first; Close ends an open figure open. Calls after Close are ignored.

#include <memory>

#include "engine/platform/geometry/FigureSet.h"
#include "engine/platform/geometry/PathGeometry.h"

namespace platform {

class PathGeometrySink final : public GeometrySink {
public:
    explicit PathGeometrySink(std::shared_ptr<PathGeometry> path);
    ~PathGeometrySink() override;

    void SetFillMode(FillMode mode) override;
    void BeginFigure(Point2F start, FigureBegin begin) override;
    void AddLines(const Point2F* points, std::size_t count) override;
    void AddBeziers(const BezierSegment* beziers, std::size_t count) override;
    void EndFigure(FigureEnd end) override;
    // Publishes the path. Returns false when it was closed already.
    bool Close() override;
    void AddLine(Point2F point) override;
    void AddBezier(const BezierSegment& bezier) override;
    void AddQuadraticBezier(const QuadraticBezierSegment& bezier) override;
    void AddArc(const ArcSegment& arc) override;

private:
    // Whether a segment can be added now, opening a figure where the pen is when needed.
    bool Accepting();
    Vec2 CurrentPoint() const;

    std::shared_ptr<PathGeometry> path;
    bool inFigure = false;
};

} // namespace platform
