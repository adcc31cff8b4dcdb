#pragma once
// A 2-D vector or point of doubles.

#include "engine/platform/FloatTypes.h"
#include "engine/types/String.h"

#include <iosfwd>

/// A plain value: copied freely, no invariants. Division by zero yields IEEE infinities or NaN.
struct DOUBLE2 {
    /// (0, 0).
    constexpr DOUBLE2() = default;
    /// The vector (x, y).
    constexpr DOUBLE2(double x, double y) : x(x), y(y) {}
    /// The float point widened to doubles.
    DOUBLE2(const platform::Point2F& point);

    /// Both floats widened; returns this vector.
    DOUBLE2& operator=(platform::Point2F point);

    /// The sum, by components.
    DOUBLE2 operator+(const DOUBLE2& other) const;
    /// The difference, by components.
    DOUBLE2 operator-(const DOUBLE2& other) const;
    /// The vector itself.
    DOUBLE2 operator+() const;
    /// The opposite vector.
    DOUBLE2 operator-() const;
    /// Both components times `factor`.
    DOUBLE2 operator*(double factor) const;
    /// Both components divided by `divisor`.
    DOUBLE2 operator/(double divisor) const;
    /// Adds `other`; returns this vector.
    DOUBLE2& operator+=(const DOUBLE2& other);
    /// Subtracts `other`; returns this vector.
    DOUBLE2& operator-=(const DOUBLE2& other);
    /// Multiplies both components; returns this vector.
    DOUBLE2& operator*=(double factor);
    /// Divides both components; returns this vector.
    DOUBLE2& operator/=(double divisor);

    /// Exact comparison of both components.
    bool operator==(const DOUBLE2& other) const;
    /// Not operator==.
    bool operator!=(const DOUBLE2& other) const;
    /// True when both components differ by strictly less than the tolerance.
    bool Equals(DOUBLE2 other, double tolerance) const;

    /// The Euclidean length.
    double Length() const;
    /// Same as Length().
    double Norm() const;
    /// The unit vector in this direction; (0, 0) when the length is below the tolerance.
    DOUBLE2 Normalized(double tolerance) const;
    /// x * other.x + y * other.y.
    double DotProduct(DOUBLE2 other) const;
    /// The z component of the 3-D cross product: x * other.y - y * other.x.
    double CrossProduct(DOUBLE2 other) const;
    /// Angle from this vector to the other in radians, not wrapped: between -2 pi and 2 pi.
    double AngleWith(DOUBLE2 other) const;
    /// This vector turned by a quarter turn: (-y, x).
    DOUBLE2 Orthogonal() const;
    /// Both components narrowed to floats.
    platform::Point2F ToPoint2F() const;
    /// "[x, y]" with two decimals each.
    String ToString() const;

    double x = 0; ///< The horizontal component.
    double y = 0; ///< The vertical component (down on the screen).
};

/// Scalar times vector.
DOUBLE2 operator*(double factor, DOUBLE2 vector);

/// Writes "DOUBLE2( x, y )" in the stream's current number format; returns the stream.
std::ostream& operator<<(std::ostream& stream, const DOUBLE2& vector);
std::wostream& operator<<(std::wostream& stream, const DOUBLE2& vector);
