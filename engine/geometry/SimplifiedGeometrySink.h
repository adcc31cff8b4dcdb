#pragma once
// Catches a geometry's simplified output for a HitOutline: lines as they come, each cubic curve as two
// to eight quadratic curves, and the same lines and quadratics copied to an optional path sink.

#include <vector>

#include "engine/platform/geometry/SimplifiedSink.h"
#include "engine/types/DOUBLE2.h"

namespace platform {
class GeometrySink;
}

/// The four control points of a cubic curve.
struct CUBICBEZIER {
    DOUBLE2 p0; ///< Start point.
    DOUBLE2 p1; ///< First control point.
    DOUBLE2 p2; ///< Second control point.
    DOUBLE2 p3; ///< End point.
};

/// Lives only while one HitOutline is built; borrows the target and the two lists.
class SimplifiedGeometrySink : public platform::SimplifiedSink {
public:
    /// `target` may be null. `tolerance` squared bounds the error of each quadratic curve.
    SimplifiedGeometrySink(platform::GeometrySink* target, std::vector<DOUBLE2>* lines, std::vector<DOUBLE2>* curves,
                           double tolerance);
    ~SimplifiedGeometrySink() override;

    /// Ignored: only the points matter here.
    void SetFillMode(platform::FillMode mode) override;
    /// Starts a new figure at `start`.
    void BeginFigure(platform::Point2F start, platform::FigureBegin begin) override;
    /// Adds a line to each point in turn.
    void AddLines(const platform::Point2F* points, std::size_t count) override;
    /// Adds each cubic curve in turn.
    void AddBeziers(const platform::BezierSegment* beziers, std::size_t count) override;
    /// A closed figure gets its closing segment, even one of length 0.
    void EndFigure(platform::FigureEnd end) override;
    /// Closes the target and returns its result; true without a target.
    bool Close() override;

    /// Appends quadratic curves (three points each) within the squared tolerance of `c`, in order along
    /// it: splits at least once when `splitFirst`, at most `depth` times deep.
    static void ToQuadratics(const CUBICBEZIER& c, double squaredTolerance, std::vector<DOUBLE2>& curves, int depth,
                             bool splitFirst);
    /// de Casteljau halves of `c` at t = 0.5.
    static void SplitCubic(const CUBICBEZIER& c, CUBICBEZIER& first, CUBICBEZIER& second);

private:
    platform::GeometrySink* target;
    std::vector<DOUBLE2>* lines;
    std::vector<DOUBLE2>* curves;
    double tolerance;
    DOUBLE2 currentPoint;
    DOUBLE2 figureStart;
};
