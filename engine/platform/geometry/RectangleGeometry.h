#pragma once
// An axis-aligned rectangle: one closed figure from (left, top) through (right, top) and (right, bottom)
// to (left, bottom).

#include "engine/platform/geometry/Geometry.h"

namespace platform {

class RectangleGeometry final : public Geometry {
public:
    explicit RectangleGeometry(RectF rect);
    RectF GetRect() const { return rect; }

protected:
    FigureSet BuildFigures() const override;

private:
    RectF rect;
};

} // namespace platform
