#pragma once
// An axis-aligned ellipse: one closed figure of cubic pieces, starting at its rightmost point and running
// in the direction of increasing angle (clockwise on a y-down screen, like the rectangle).

#include "engine/platform/geometry/Geometry.h"

namespace platform {

class EllipseGeometry final : public Geometry {
public:
    explicit EllipseGeometry(EllipseF ellipse);
    EllipseF GetEllipse() const { return ellipse; }

protected:
    FigureSet BuildFigures() const override;

private:
    EllipseF ellipse;
};

} // namespace platform
