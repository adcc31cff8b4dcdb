/*
 * Turns the stored single-precision ellipse into a set of one figure, which the base class
 * requests whenever a query needs it.
 */
#include "engine/platform/geometry/EllipseGeometry.h"

#include "engine/platform/geometry/ArcConversion.h"

namespace platform {

EllipseGeometry::EllipseGeometry(EllipseF shape) : ellipse(shape) {}

FigureSet EllipseGeometry::BuildFigures() const {
    FigureSet set;
    set.figures.push_back(EllipseFigure(ToVec2(ellipse.center), ellipse.radiusX, ellipse.radiusY));
    return set;
}

} // namespace platform
