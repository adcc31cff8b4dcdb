/*
 * Builds, combines, applies and prints 2-D affine transforms held as three row vectors. Points
 * count as rows multiplied from the left, so the product, the inverse and the two Transform
 * methods rest on the same row order and must change together. The factories for rotation, scaling
 * and translation start from an identity and let the matching SetAs method overwrite the three
 * rows. A SetAs call therefore replaces the old transform instead of adding to it; transforms are
 * accumulated with operator*.
 */
#include "engine/types/MATRIX3X2.h"

#include <cmath>
#include <ostream>

MATRIX3X2::MATRIX3X2(const platform::Matrix3x2F& matrix)
    : dirX(matrix._11, matrix._12), dirY(matrix._21, matrix._22), orig(matrix._31, matrix._32) {}

MATRIX3X2::MATRIX3X2(double dirXx, double dirXy, double dirYx, double dirYy, double origX, double origY)
    : dirX(dirXx, dirXy), dirY(dirYx, dirYy), orig(origX, origY) {}

MATRIX3X2::MATRIX3X2(DOUBLE2 xAxis, DOUBLE2 yAxis, DOUBLE2 origin) : dirX(xAxis), dirY(yAxis), orig(origin) {}

bool MATRIX3X2::operator==(const MATRIX3X2& other) const {
    // Rounding matters here: a matrix times its inverse can miss the identity by a last digit, so
    // computed transforms are better compared with Equals.
    return dirX == other.dirX && dirY == other.dirY && orig == other.orig;
}

bool MATRIX3X2::operator!=(const MATRIX3X2& other) const { return !(*this == other); }

double MATRIX3X2::Determinant() const { return dirX.x * dirY.y - dirX.y * dirY.x; }

// Swaps and negates the 2x2 part and divides by the determinant. Rows (2, 0), (0, 4), (6, 8) have
// d = 8 and give (0.5, 0), (0, 0.25), (-3, -2); the point (1, 1) goes to (8, 12) and comes back as
// (1, 1).
MATRIX3X2 MATRIX3X2::Inverse() const {
    const double d = Determinant();
    const DOUBLE2 invDirX = DOUBLE2(dirY.y, -dirX.y) / d;
    const DOUBLE2 invDirY = DOUBLE2(-dirY.x, dirX.x) / d;
    // This is the old origin sent through the inverted 2x2 part and negated, so that orig itself
    // maps back to (0, 0).
    const DOUBLE2 invOrig = DOUBLE2(dirY.x * orig.y - dirY.y * orig.x, -(dirX.x * orig.y - dirX.y * orig.x)) / d;
    return MATRIX3X2(invDirX, invDirY, invOrig);
}

bool MATRIX3X2::Equals(MATRIX3X2 other, double tolerance) const {
    return dirX.Equals(other.dirX, tolerance) && dirY.Equals(other.dirY, tolerance) &&
           orig.Equals(other.orig, tolerance);
}

// Leaving out orig suits directions and offsets: a translation by (5, 0) keeps the vector (1, 2)
// but moves the point (1, 2) to (6, 2).
DOUBLE2 MATRIX3X2::TransformVector(DOUBLE2 vector) const { return vector.x * dirX + vector.y * dirY; }

DOUBLE2 MATRIX3X2::TransformPoint(DOUBLE2 point) const { return orig + TransformVector(point); }

platform::Matrix3x2F MATRIX3X2::ToMatrix3x2F() const {
    return platform::Matrix3x2F{static_cast<float>(dirX.x), static_cast<float>(dirX.y), static_cast<float>(dirY.x),
                                static_cast<float>(dirY.y), static_cast<float>(orig.x), static_cast<float>(orig.y)};
}

String MATRIX3X2::ToString() const {
    // The precision must be set before the first number is appended; each + copies it into its
    // result, so one call covers all six numbers.
    return String("x=[").SetPrecision(2) + dirX.x + ", " + dirX.y + "]\ny=[" + dirY.x + ", " + dirY.y + "]\no=[" +
           orig.x + ", " + orig.y + "]";
}

void MATRIX3X2::SetAsIdentity() { SetAsScale(1.0, 1.0); }

// A quarter turn gives dirX near (0, 1) and dirY near (-1, 0), so with y pointing down the turn
// looks clockwise.
void MATRIX3X2::SetAsRotate(double angle) {
    dirX = DOUBLE2(std::cos(angle), std::sin(angle));
    dirY = DOUBLE2(-std::sin(angle), std::cos(angle));
    orig = DOUBLE2();
}

void MATRIX3X2::SetAsScale(double scale) { SetAsScale(scale, scale); }

// A factor of 0 makes the determinant 0, which leaves no finite inverse; a negative factor mirrors
// that axis.
void MATRIX3X2::SetAsScale(double scaleX, double scaleY) {
    dirX = DOUBLE2(scaleX, 0);
    dirY = DOUBLE2(0, scaleY);
    orig = DOUBLE2();
}

void MATRIX3X2::SetAsTranslate(double tx, double ty) {
    dirX = DOUBLE2(1, 0);
    dirY = DOUBLE2(0, 1);
    orig = DOUBLE2(tx, ty);
}

void MATRIX3X2::SetAsTranslate(DOUBLE2 translation) { SetAsTranslate(translation.x, translation.y); }

MATRIX3X2 MATRIX3X2::CreateIdentityMatrix() { return MATRIX3X2(1, 0, 0, 1, 0, 0); }

MATRIX3X2 MATRIX3X2::CreateRotationMatrix(double angle) {
    MATRIX3X2 matrix = CreateIdentityMatrix();
    matrix.SetAsRotate(angle);
    return matrix;
}

MATRIX3X2 MATRIX3X2::CreateScalingMatrix(double scale) { return CreateScalingMatrix(scale, scale); }

MATRIX3X2 MATRIX3X2::CreateScalingMatrix(double scaleX, double scaleY) {
    MATRIX3X2 matrix = CreateIdentityMatrix();
    matrix.SetAsScale(scaleX, scaleY);
    return matrix;
}

MATRIX3X2 MATRIX3X2::CreateScalingMatrix(DOUBLE2 scale) { return CreateScalingMatrix(scale.x, scale.y); }

MATRIX3X2 MATRIX3X2::CreateTranslationMatrix(double tx, double ty) {
    MATRIX3X2 matrix = CreateIdentityMatrix();
    matrix.SetAsTranslate(tx, ty);
    return matrix;
}

MATRIX3X2 MATRIX3X2::CreateTranslationMatrix(DOUBLE2 translation) {
    return CreateTranslationMatrix(translation.x, translation.y);
}

// The order matters: translating by (1, 0) and then scaling by 2 gives orig (2, 0), while the
// reverse order gives (1, 0). Only second.orig is added unscaled, because nothing follows it.
MATRIX3X2 operator*(MATRIX3X2 first, MATRIX3X2 second) {
    return MATRIX3X2(first.dirX.x * second.dirX + first.dirX.y * second.dirY,
                     first.dirY.x * second.dirX + first.dirY.y * second.dirY,
                     first.orig.x * second.dirX + first.orig.y * second.dirY + second.orig);
}

namespace {
// One body serves both stream types, since a wide stream widens narrow literals as it writes them.
template <typename Stream> Stream& Write(Stream& stream, const MATRIX3X2& m) {
    stream << "MATRIX3X2( " << m.dirX.x << ", " << m.dirX.y << ", " << m.dirY.x << ", " << m.dirY.y << ", " << m.orig.x
           << ", " << m.orig.y << " )";
    return stream;
}
} // namespace

std::ostream& operator<<(std::ostream& stream, const MATRIX3X2& matrix) { return Write(stream, matrix); }
std::wostream& operator<<(std::wostream& stream, const MATRIX3X2& matrix) { return Write(stream, matrix); }
