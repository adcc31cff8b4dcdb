/*
 * Builds the outline from three line segments and leaves the fourth side to the closed figure. The
 * edges are used as stored, so swapping left and right reverses its direction.
 */
#include "engine/platform/geometry/RectangleGeometry.h"

#include "engine/platform/geometry/FigureSet.h"

namespace platform {

RectangleGeometry::RectangleGeometry(RectF shape) : rect(shape) {}

FigureSet RectangleGeometry::BuildFigures() const {
    const double l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    Figure figure{{l, t}, true, true, {}};
    figure.segments = {
        {SegmentKind::Line, {}, {}, {r, t}}, {SegmentKind::Line, {}, {}, {r, b}}, {SegmentKind::Line, {}, {}, {l, b}}};
    FigureSet set;
    set.figures.push_back(std::move(figure));
    return set;
}

} // namespace platform
