#pragma once
// Records a path's description into its PathGeometry. Quadratic Béziers and arcs are stored as cubics.
// A segment or EndFigure while no figure is open is dropped; BeginFigure while one is open ends that
// figure open first; Close ends an open figure open. Calls after Close are ignored.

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
    bool Accepting() const { return path && !path->closed.load() && inFigure; }
    Vec2 CurrentPoint() const;

    std::shared_ptr<PathGeometry> path;
    bool inFigure = false;
};

} // namespace platform
