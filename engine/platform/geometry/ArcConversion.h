#pragma once
// Elliptical arcs and whole ellipses as cubic Bézier segments.

#include <vector>

#include "engine/platform/geometry/FigureSet.h"

namespace platform {

// Appends the arc from `from` to `arc.point` in the SVG end-point parameterisation: radii taken as
// absolute values and scaled up when they cannot reach the end point, rotation in degrees, Clockwise
// being the direction of increasing angle (y down). A zero or non-finite radius gives a straight line;
// an arc that ends where it starts adds nothing.
void AppendArc(Vec2 from, const ArcSegment& arc, std::vector<Segment>& out);

// A closed, filled figure tracing the ellipse from (cx + rx, cy) in the direction of increasing angle,
// with enough cubic pieces to stay within a thousandth of a unit of the true ellipse.
Figure EllipseFigure(Vec2 center, double radiusX, double radiusY);

} // namespace platform
