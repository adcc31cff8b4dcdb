#pragma once
// The single-precision point and matrix the drawing and geometry layers consume: the layout of the
// original's float point (x, y) and 3x2 matrix (_11 _12 / _21 _22 / _31 _32, row vectors).

namespace platform {

/// A point of floats.
struct Point2F {
    float x; ///< Horizontal position.
    float y; ///< Vertical position.
};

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
