#include "engine/platform/geometry/TransformedGeometry.h"

#include "engine/platform/geometry/FigureSet.h"

namespace platform {

TransformedGeometry::TransformedGeometry(std::shared_ptr<const Geometry> source, Matrix3x2F matrix)
    : source(std::move(source)), matrix(matrix) {}

FigureSet TransformedGeometry::BuildFigures() const {
    if (!source) return {};
    return source->Figures()->Transformed(Affine::From(matrix));
}

} // namespace platform
