/*
 * Arithmetic, comparison and geometry for a two-dimensional vector of doubles, with conversions to
 * and from the platform's float point and to text. The plain operators return new values, and the
 * compound ones assign the result of the plain ones, so each formula stands in one place.
 */
#include "engine/types/DOUBLE2.h"

#include <cmath>
#include <ostream>

DOUBLE2::DOUBLE2(const platform::Point2F& point) : x(point.x), y(point.y) {}

DOUBLE2& DOUBLE2::operator=(platform::Point2F point) {
    x = point.x;
    y = point.y;
    return *this;
}

DOUBLE2 DOUBLE2::operator+(const DOUBLE2& other) const { return DOUBLE2(x + other.x, y + other.y); }
DOUBLE2 DOUBLE2::operator-(const DOUBLE2& other) const { return DOUBLE2(x - other.x, y - other.y); }
DOUBLE2 DOUBLE2::operator+() const { return *this; }
DOUBLE2 DOUBLE2::operator-() const { return DOUBLE2(-x, -y); }
DOUBLE2 DOUBLE2::operator*(double factor) const { return DOUBLE2(x * factor, y * factor); }
DOUBLE2 DOUBLE2::operator/(double divisor) const { return DOUBLE2(x / divisor, y / divisor); }

DOUBLE2& DOUBLE2::operator+=(const DOUBLE2& other) { return *this = *this + other; }
DOUBLE2& DOUBLE2::operator-=(const DOUBLE2& other) { return *this = *this - other; }
DOUBLE2& DOUBLE2::operator*=(double factor) { return *this = *this * factor; }
DOUBLE2& DOUBLE2::operator/=(double divisor) { return *this = *this / divisor; }

// Exact comparison, so results that differ by rounding are unequal (0.1 + 0.2 is not 0.3); Equals
// allows a tolerance.
bool DOUBLE2::operator==(const DOUBLE2& other) const { return x == other.x && y == other.y; }
bool DOUBLE2::operator!=(const DOUBLE2& other) const { return !(*this == other); }

bool DOUBLE2::Equals(DOUBLE2 other, double tolerance) const {
    // Each axis is compared on its own and strictly: with a tolerance of 0.1, (0, 0) equals (0.09,
    // 0.09) although they lie about 0.127 apart, while a difference of exactly the tolerance does
    // not pass.
    return tolerance > std::abs(x - other.x) && tolerance > std::abs(y - other.y);
}

double DOUBLE2::Length() const { return std::sqrt(x * x + y * y); }
double DOUBLE2::Norm() const { return Length(); }

DOUBLE2 DOUBLE2::Normalized(double tolerance) const {
    const double length = Length();
    // A vector shorter than the tolerance has no dependable direction and gives the default
    // vector. Otherwise (3, 4), of length 5, becomes (0.6, 0.8).
    if (tolerance > length) return DOUBLE2();
    return DOUBLE2(x / length, y / length);
}

double DOUBLE2::DotProduct(DOUBLE2 other) const { return x * other.x + y * other.y; }
// The sign tells the side: (1, 0) with (0, 1) gives 1, and swapped it gives -1.
double DOUBLE2::CrossProduct(DOUBLE2 other) const { return x * other.y - y * other.x; }
// Signed, in radians, from this vector to the other. The difference is not wrapped: from 170 to
// -170 degrees it is -340, not 20.
double DOUBLE2::AngleWith(DOUBLE2 other) const { return std::atan2(other.y, other.x) - std::atan2(y, x); }
// A quarter turn that keeps the length: (1, 0) becomes (0, 1).
DOUBLE2 DOUBLE2::Orthogonal() const { return DOUBLE2(-y, x); }

platform::Point2F DOUBLE2::ToPoint2F() const { return platform::Point2F{static_cast<float>(x), static_cast<float>(y)}; }

String DOUBLE2::ToString() const { return String("[").SetPrecision(2) + x + ", " + y + "]"; }

// A free function, since a member operator cannot have the double on its left.
DOUBLE2 operator*(double factor, DOUBLE2 vector) { return vector * factor; }

namespace {
// One template serves narrow and wide streams, as both accept narrow string literals.
template <typename Stream> Stream& Write(Stream& stream, const DOUBLE2& vector) {
    stream << "DOUBLE2( " << vector.x << ", " << vector.y << " )";
    return stream;
}
} // namespace

std::ostream& operator<<(std::ostream& stream, const DOUBLE2& vector) { return Write(stream, vector); }
std::wostream& operator<<(std::wostream& stream, const DOUBLE2& vector) { return Write(stream, vector); }
