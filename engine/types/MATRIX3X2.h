#pragma once
// A 2-D affine transform of doubles, row-vector convention: p maps to p.x * dirX + p.y * dirY + orig.

#include "engine/platform/FloatTypes.h"
#include "engine/types/DOUBLE2.h"
#include "engine/types/String.h"

#include <iosfwd>

/// A plain value of three rows. There is no default constructor; use CreateIdentityMatrix().
struct MATRIX3X2 {
    /// A copy.
    MATRIX3X2(const MATRIX3X2& other) = default;
    /// dirX = (_11, _12), dirY = (_21, _22), orig = (_31, _32), widened.
    MATRIX3X2(const platform::Matrix3x2F& matrix);
    /// The rows (dirXx, dirXy), (dirYx, dirYy), (origX, origY).
    MATRIX3X2(double dirXx, double dirXy, double dirYx, double dirYy, double origX, double origY);
    /// The three rows.
    MATRIX3X2(DOUBLE2 dirX, DOUBLE2 dirY, DOUBLE2 orig);

    /// Copies the rows.
    MATRIX3X2& operator=(const MATRIX3X2& other) = default;

    /// Exact comparison of the three rows.
    bool operator==(const MATRIX3X2& other) const;
    /// Not operator==.
    bool operator!=(const MATRIX3X2& other) const;

    /// dirX.x * dirY.y - dirX.y * dirY.x.
    double Determinant() const;
    /// The inverse transform; not checked: a singular matrix gives infinite or NaN components.
    MATRIX3X2 Inverse() const;
    /// True when each row Equals the other's row within the tolerance.
    bool Equals(MATRIX3X2 other, double tolerance) const;
    /// v.x * dirX + v.y * dirY (no translation).
    DOUBLE2 TransformVector(DOUBLE2 vector) const;
    /// orig + TransformVector(point).
    DOUBLE2 TransformPoint(DOUBLE2 point) const;
    /// The six doubles narrowed to floats, in field order.
    platform::Matrix3x2F ToMatrix3x2F() const;
    /// Three lines "x=[..]", "y=[..]", "o=[..]" with two decimals per number.
    String ToString() const;

    /// Becomes the identity.
    void SetAsIdentity();
    /// Rotation by `angle` radians (counter-clockwise in a y-up frame).
    void SetAsRotate(double angle);
    /// Becomes a scaling by `scale` in both directions.
    void SetAsScale(double scale);
    /// Becomes a scaling by scaleX and scaleY.
    void SetAsScale(double scaleX, double scaleY);
    /// Becomes a translation by tx, ty.
    void SetAsTranslate(double tx, double ty);
    /// Becomes a translation by `translation`.
    void SetAsTranslate(DOUBLE2 translation);

    /// The identity.
    static MATRIX3X2 CreateIdentityMatrix();
    /// A rotation by `angle` radians, as SetAsRotate.
    static MATRIX3X2 CreateRotationMatrix(double angle);
    /// A scaling by `scale` in both directions.
    static MATRIX3X2 CreateScalingMatrix(double scale);
    /// A scaling by scaleX and scaleY.
    static MATRIX3X2 CreateScalingMatrix(double scaleX, double scaleY);
    /// A scaling by scale.x and scale.y.
    static MATRIX3X2 CreateScalingMatrix(DOUBLE2 scale);
    /// A translation by tx, ty.
    static MATRIX3X2 CreateTranslationMatrix(double tx, double ty);
    /// A translation by `translation`.
    static MATRIX3X2 CreateTranslationMatrix(DOUBLE2 translation);

    DOUBLE2 dirX; ///< Where the x axis goes.
    DOUBLE2 dirY; ///< Where the y axis goes.
    DOUBLE2 orig; ///< Where the origin goes (the translation).
};

/// The transform that applies `first`, then `second`: p * (first * second) == (p * first) * second.
MATRIX3X2 operator*(MATRIX3X2 first, MATRIX3X2 second);

/// Writes "MATRIX3X2( " and the six numbers in field order separated by ", ", then " )", in the stream's
/// current number format; returns the stream.
std::ostream& operator<<(std::ostream& stream, const MATRIX3X2& matrix);
std::wostream& operator<<(std::wostream& stream, const MATRIX3X2& matrix);
