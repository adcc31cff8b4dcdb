/*
 * Builds each concrete geometry under shared ownership and returns it as a plain Geometry, except
 * for paths. CreatePathGeometry keeps the derived type because the caller still has to describe
 * the figures through Open, which Geometry does not offer.
 */
#pragma once
// Makers of the kernel's geometries. Pure computation; callable from any thread.

#include <memory>

#include "engine/platform/geometry/EllipseGeometry.h"
#include "engine/platform/geometry/PathGeometry.h"
#include "engine/platform/geometry/RectangleGeometry.h"
#include "engine/platform/geometry/TransformedGeometry.h"

namespace platform {

inline std::shared_ptr<Geometry> CreateRectangleGeometry(RectF rect) {
    return std::make_shared<RectangleGeometry>(rect);
}
inline std::shared_ptr<Geometry> CreateEllipseGeometry(EllipseF ellipse) {
    return std::make_shared<EllipseGeometry>(ellipse);
}
inline std::shared_ptr<PathGeometry> CreatePathGeometry() { return PathGeometry::Create(); }
inline std::shared_ptr<Geometry> CreateTransformedGeometry(std::shared_ptr<const Geometry> source, Matrix3x2F matrix) {
    return std::make_shared<TransformedGeometry>(std::move(source), matrix);
}

} // namespace platform
