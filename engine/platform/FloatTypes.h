#pragma once
// The single-precision point and matrix the drawing and geometry layers consume: a float point (x, y)
// and a 3x2 matrix (_11 _12 / _21 _22 / _31 _32, row vectors).
// Point2F is the one point type that crosses into the platform layer: DOUBLE2 converts itself
// (DOUBLE2::ToPoint2F), the integer POINT converts here.

#include "engine/platform/WinTypes.h"

namespace platform {

/// A point of floats.
struct Point2F {
    float x; ///< Horizontal position.
    float y; ///< Vertical position.
};

/// The integer point as floats.
constexpr Point2F ToPoint2F(POINT point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }

/// A 3x2 matrix of floats, row vectors.
struct Matrix3x2F {
    float _11; ///< The x axis row, x.
    float _12; ///< The x axis row, y.
    float _21; ///< The y axis row, x.
    float _22; ///< The y axis row, y.
    float _31; ///< The translation, x.
    float _32; ///< The translation, y.
};

} // namespace platform
