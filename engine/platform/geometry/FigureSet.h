#pragma once
// The kernel's common description of any geometry: figures of straight and cubic segments in doubles.
// Rectangles, ellipses, paths and transformed geometries all reduce to one of these.

#include <vector>

#include "engine/platform/geometry/FlatShape.h"
#include "engine/platform/geometry/GeometryMath.h"
#include "engine/platform/geometry/SimplifiedSink.h"

namespace platform {

enum class SegmentKind { Line, Cubic };

// A line uses only `end`; a cubic runs from the previous end through c1 and c2 to `end`.
struct Segment {
    SegmentKind kind = SegmentKind::Line;
    Vec2 c1;
    Vec2 c2;
    Vec2 end;
};

struct Figure {
    Vec2 start;
    bool filled = true;
    bool closed = false;
    std::vector<Segment> segments;
};

class FigureSet {
public:
    FillMode fillMode = FillMode::Alternate;
    std::vector<Figure> figures;

    // Every point mapped by `map`; cubics stay exact under an affine map.
    FigureSet Transformed(const Affine& map) const;
    // Tight bounds of every figure, hollow ones included; empty when there is no point.
    Box Bounds() const;
    // Delivers the figures to `sink` as lines and cubics, or as lines within `tolerance` of the curves.
    // Does not close the sink.
    void Emit(SimplifiedSink& sink, SimplificationOption option, double tolerance) const;
    // Polylines within `tolerance` of the figures; hollow figures only when `includeHollow`.
    FlatShape Flatten(double tolerance, bool includeHollow) const;
};

// Appends the points of a polyline within `tolerance` of the cubic p0..p3, p0 excluded.
void FlattenCubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double tolerance, std::vector<Vec2>& out);
// A usable tolerance: the default for non-finite or non-positive values, never below a small floor.
double SanitizeTolerance(double tolerance);

} // namespace platform
