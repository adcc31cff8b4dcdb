/*
 * Maps the source's figures through the matrix when they are asked for; without a source the
 * result is an empty set.
 */
#include "engine/platform/geometry/TransformedGeometry.h"

#include "engine/platform/geometry/FigureSet.h"

namespace platform {

TransformedGeometry::TransformedGeometry(std::shared_ptr<const Geometry> original, Matrix3x2F transform)
    : source(std::move(original)), matrix(transform) {}

FigureSet TransformedGeometry::BuildFigures() const {
    if (!source) return {};
    return source->Figures()->Transformed(Affine::From(matrix));
}

} // namespace platform
