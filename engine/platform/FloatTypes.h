#pragma once
// The single-precision point and matrix the drawing and geometry layers consume: the layout of the
// original's float point (x, y) and 3x2 matrix (_11 _12 / _21 _22 / _31 _32, row vectors).

namespace platform {

struct Point2F {
    float x;
    float y;
};

struct Matrix3x2F {
    float _11, _12;
    float _21, _22;
    float _31, _32;
};

} // namespace platform
