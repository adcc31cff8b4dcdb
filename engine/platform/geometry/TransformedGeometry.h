#pragma once
// A source geometry seen through an affine matrix (row vectors). Shares the source; the source's fill
// mode applies.

#include <memory>

#include "engine/platform/geometry/Geometry.h"

namespace platform {

class TransformedGeometry final : public Geometry {
public:
    TransformedGeometry(std::shared_ptr<const Geometry> source, Matrix3x2F matrix);
    const std::shared_ptr<const Geometry>& GetSourceGeometry() const { return source; }
    Matrix3x2F GetTransform() const { return matrix; }
    bool IsComplete() const override { return !source || source->IsComplete(); }

protected:
    FigureSet BuildFigures() const override;

private:
    std::shared_ptr<const Geometry> source;
    Matrix3x2F matrix;
};

} // namespace platform
