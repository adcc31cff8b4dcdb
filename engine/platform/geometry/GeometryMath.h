#pragma once
// Double-precision points and affine maps used inside the geometry kernel.

#include "engine/platform/FloatTypes.h"

namespace platform {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

constexpr double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }

constexpr Vec2 ToVec2(Point2F p) { return {p.x, p.y}; }
constexpr Point2F ToPoint2F(Vec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Row-vector affine map: (x, y) -> (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy).
struct Affine {
    double m11 = 1.0, m12 = 0.0;
    double m21 = 0.0, m22 = 1.0;
    double dx = 0.0, dy = 0.0;

    constexpr Vec2 Apply(Vec2 p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {v.x * m11 + v.y * m21, v.x * m12 + v.y * m22}; }

    static constexpr Affine From(const Matrix3x2F& m) { return {m._11, m._12, m._21, m._22, m._31, m._32}; }
};

// Axis-aligned box; empty while left > right.
struct Box {
    double left = 1.0;
    double top = 1.0;
    double right = -1.0;
    double bottom = -1.0;

    constexpr bool Empty() const { return left > right; }
    void Include(Vec2 p);
    void Include(const Box& other);
    constexpr bool Intersects(const Box& o, double margin) const {
        return !Empty() && !o.Empty() && left <= o.right + margin && o.left <= right + margin &&
               top <= o.bottom + margin && o.top <= bottom + margin;
    }
    constexpr bool Contains(Vec2 p, double margin) const {
        return !Empty() && p.x >= left - margin && p.x <= right + margin && p.y >= top - margin &&
               p.y <= bottom + margin;
    }
};

// Squared distance from p to the segment a-b.
double SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b);
// Squared distance between the segments a-b and c-d (0 when they cross).
double SegmentsDistanceSquared(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

} // namespace platform
