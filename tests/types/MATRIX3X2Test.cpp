/*
 * Checks how MATRIX3X2 is built, compared, multiplied, inverted and printed. Points are row
 * vectors: dirX and dirY are the images of the axes, orig is added last, and in a product the left
 * matrix acts first. Most expected values are small numbers that can be checked by hand, and the
 * tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/types/MATRIX3X2.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

TEST(MATRIX3X2, ConstructorsFillRowsInFieldOrder) {
    const MATRIX3X2 fromDoubles(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(fromDoubles.dirX, DOUBLE2(1, 2));
    EXPECT_EQ(fromDoubles.dirY, DOUBLE2(3, 4));
    EXPECT_EQ(fromDoubles.orig, DOUBLE2(5, 6));
    EXPECT_EQ(MATRIX3X2(DOUBLE2(1, 2), DOUBLE2(3, 4), DOUBLE2(5, 6)), fromDoubles);
    EXPECT_EQ(MATRIX3X2(platform::Matrix3x2F{1, 2, 3, 4, 5, 6}), fromDoubles);

    MATRIX3X2 assigned = MATRIX3X2::CreateIdentityMatrix();
    EXPECT_EQ(&(assigned = fromDoubles), &assigned);
    EXPECT_EQ(assigned, fromDoubles);

    // 0.1 is the one value here that a float cannot hold as the double does, so the last check
    // covers the rounding as well as the field order.
    const platform::Matrix3x2F f = MATRIX3X2(1, 2, 3, 4, 5, 0.1).ToMatrix3x2F();
    EXPECT_EQ(f._11, 1.0f);
    EXPECT_EQ(f._12, 2.0f);
    EXPECT_EQ(f._21, 3.0f);
    EXPECT_EQ(f._22, 4.0f);
    EXPECT_EQ(f._31, 5.0f);
    EXPECT_EQ(f._32, 0.1f);
}

TEST(MATRIX3X2, ComparisonAndTolerance) {
    const MATRIX3X2 m(1, 2, 3, 4, 5, 6);
    // Moves each of the six numbers in turn, so a comparison that skipped a field would fail. The
    // shift of 0.25 is exact in binary, which makes the check at tolerance 0.25 a real test that
    // the limit itself is excluded.
    for (int row = 0; row < 6; ++row) {
        double values[6] = {1, 2, 3, 4, 5, 6};
        values[row] += 0.25;
        const MATRIX3X2 other(values[0], values[1], values[2], values[3], values[4], values[5]);
        EXPECT_FALSE(m == other) << row;
        EXPECT_TRUE(m != other) << row;
        EXPECT_TRUE(m.Equals(other, 0.3)) << row;
        EXPECT_FALSE(m.Equals(other, 0.25)) << row;
    }
    EXPECT_TRUE(m == MATRIX3X2(1, 2, 3, 4, 5, 6));
    EXPECT_FALSE(m != MATRIX3X2(1, 2, 3, 4, 5, 6));
}

TEST(MATRIX3X2, ProductAppliesTheLeftOperandFirst) {
    const MATRIX3X2 translate = MATRIX3X2::CreateTranslationMatrix(10, 0);
    const MATRIX3X2 scale = MATRIX3X2::CreateScalingMatrix(2);
    // Translating first gives (1 + 10) * 2 = 22; scaling first gives 1 * 2 + 10 = 12.
    EXPECT_EQ((translate * scale).TransformPoint(DOUBLE2(1, 0)), DOUBLE2(22, 0));
    EXPECT_EQ((scale * translate).TransformPoint(DOUBLE2(1, 0)), DOUBLE2(12, 0));

    const MATRIX3X2 a(1, 2, 3, 4, 5, 6);
    const MATRIX3X2 b(-1, 0.5, 2, 3, -7, 11);
    const DOUBLE2 p(0.25, -3);
    // Transforming by the product must equal transforming by `a` and then by `b`. Rounding may
    // differ between the two routes, hence the comparison within a few units in the last place.
    const DOUBLE2 viaProduct = (a * b).TransformPoint(p);
    const DOUBLE2 stepByStep = b.TransformPoint(a.TransformPoint(p));
    EXPECT_DOUBLE_EQ(viaProduct.x, stepByStep.x);
    EXPECT_DOUBLE_EQ(viaProduct.y, stepByStep.y);
    // The first row is (1 * -1 + 2 * 2, 1 * 0.5 + 2 * 3) = (3, 6.5). The last row also adds b's
    // origin: (-5 + 12 - 7, 2.5 + 18 + 11) = (0, 31.5).
    EXPECT_EQ(a * b, MATRIX3X2(3, 6.5, 5, 13.5, 0, 31.5));
}

TEST(MATRIX3X2, TransformVectorIgnoresTranslation) {
    const MATRIX3X2 m(2, 0, 0, 3, 10, 20);
    // A vector is a direction, so it gets only the scaling; the point below also gets the offset
    // (10, 20).
    EXPECT_EQ(m.TransformVector(DOUBLE2(1, 1)), DOUBLE2(2, 3));
    EXPECT_EQ(m.TransformPoint(DOUBLE2(1, 1)), DOUBLE2(12, 23));
    const MATRIX3X2 shear(1, 0.5, 0.25, 1, 0, 0);
    // x is 2 * 1 + 4 * 0.25 = 3 and y is 2 * 0.5 + 4 * 1 = 5. Swapping the off-diagonal entries
    // would give (4, 4.5), so the test catches a transposed matrix.
    EXPECT_EQ(shear.TransformVector(DOUBLE2(2, 4)), DOUBLE2(3, 5));
}

TEST(MATRIX3X2, InverseUndoesTheTransform) {
    // Covers a general matrix, a rotation with an offset, very uneven scales, and a quarter turn
    // whose zero diagonal would break an inverse that divided by a diagonal entry.
    const MATRIX3X2 cases[] = {
        MATRIX3X2(1, 2, 3, 4, 5, 6),
        MATRIX3X2::CreateRotationMatrix(0.7) * MATRIX3X2::CreateTranslationMatrix(-3, 8),
        MATRIX3X2::CreateScalingMatrix(0.001, 250) * MATRIX3X2::CreateTranslationMatrix(1e3, -1e3),
        MATRIX3X2(0, 1, -1, 0, 4, -2),
    };
    const MATRIX3X2 identity = MATRIX3X2::CreateIdentityMatrix();
    for (const MATRIX3X2& m : cases) {
        // Matrix products depend on the order, so the inverse is checked on both sides.
        EXPECT_TRUE((m * m.Inverse()).Equals(identity, 1e-9)) << m;
        EXPECT_TRUE((m.Inverse() * m).Equals(identity, 1e-9)) << m;
    }
    EXPECT_DOUBLE_EQ(MATRIX3X2(1, 2, 3, 4, 5, 6).Determinant(), -2.0);
    // The determinant is 1 * 4 - 2 * 3 = -2. Swapping the diagonal, negating the other two and
    // dividing by it gives -2, 1, 1.5, -0.5; the origin (5, 6) sent through that and negated gives
    // (1, -2).
    EXPECT_EQ(MATRIX3X2(1, 2, 3, 4, 5, 6).Inverse(), MATRIX3X2(-2, 1, 1.5, -0.5, 1, -2));

    // The second row is twice the first, so the determinant is 4 - 4 = 0. Inverse gives no signal
    // beyond entries that are not finite, so a caller that may hold such a matrix has to check for
    // it.
    const MATRIX3X2 singular = MATRIX3X2(1, 2, 2, 4, 1, 1).Inverse();
    EXPECT_FALSE(std::isfinite(singular.dirX.x));
}

TEST(MATRIX3X2, SettersOverwriteEveryRow) {
    const double angle = std::numbers::pi / 6;
    struct Case {
        const char* name;
        // Only lambdas without captures convert to a plain function pointer, so the rotation case
        // repeats pi / 6 instead of using `angle`.
        void (*set)(MATRIX3X2&);
        MATRIX3X2 expected;
    };
    const Case cases[] = {
        {"identity", [](MATRIX3X2& m) { m.SetAsIdentity(); }, MATRIX3X2(1, 0, 0, 1, 0, 0)},
        {"rotate", [](MATRIX3X2& m) { m.SetAsRotate(std::numbers::pi / 6); },
         MATRIX3X2(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0)},
        {"uniform scale", [](MATRIX3X2& m) { m.SetAsScale(3); }, MATRIX3X2(3, 0, 0, 3, 0, 0)},
        {"scale", [](MATRIX3X2& m) { m.SetAsScale(2, -4); }, MATRIX3X2(2, 0, 0, -4, 0, 0)},
        {"translate", [](MATRIX3X2& m) { m.SetAsTranslate(7, -8); }, MATRIX3X2(1, 0, 0, 1, 7, -8)},
        {"translate vector", [](MATRIX3X2& m) { m.SetAsTranslate(DOUBLE2(7, -8)); }, MATRIX3X2(1, 0, 0, 1, 7, -8)},
    };
    for (const Case& c : cases) {
        // Starts from nines so that a field the setter leaves alone shows up.
        MATRIX3X2 m(9, 9, 9, 9, 9, 9);
        c.set(m);
        EXPECT_EQ(m, c.expected) << c.name;
    }
}

TEST(MATRIX3X2, FactoriesMatchTheSetters) {
    EXPECT_EQ(MATRIX3X2::CreateIdentityMatrix(), MATRIX3X2(1, 0, 0, 1, 0, 0));
    EXPECT_EQ(MATRIX3X2::CreateScalingMatrix(2), MATRIX3X2(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(MATRIX3X2::CreateScalingMatrix(2, 5), MATRIX3X2(2, 0, 0, 5, 0, 0));
    EXPECT_EQ(MATRIX3X2::CreateScalingMatrix(DOUBLE2(2, 5)), MATRIX3X2(2, 0, 0, 5, 0, 0));
    EXPECT_EQ(MATRIX3X2::CreateTranslationMatrix(3, 4), MATRIX3X2(1, 0, 0, 1, 3, 4));
    EXPECT_EQ(MATRIX3X2::CreateTranslationMatrix(DOUBLE2(3, 4)), MATRIX3X2(1, 0, 0, 1, 3, 4));
    // A quarter turn takes x to y in a y-down frame: (1, 0) goes to (0, 1).
    EXPECT_TRUE(MATRIX3X2::CreateRotationMatrix(std::numbers::pi / 2)
                    .TransformPoint(DOUBLE2(1, 0))
                    .Equals(DOUBLE2(0, 1), 1e-12));
}

TEST(MATRIX3X2, TextFormIsThreeLabelledLines) {
    EXPECT_EQ(std::wstring(MATRIX3X2::CreateIdentityMatrix().ToString().ToWideText()),
              L"x=[1.00, 0.00]\ny=[0.00, 1.00]\no=[0.00, 0.00]");
    // The entry -sin(0) is negative zero and prints with its sign. Comparing with == would not
    // show this, because -0.0 equals 0.0.
    EXPECT_EQ(std::wstring(MATRIX3X2::CreateRotationMatrix(0).ToString().ToWideText()),
              L"x=[1.00, 0.00]\ny=[-0.00, 1.00]\no=[0.00, 0.00]");
    // -0.125 is an exact tie at two decimals and goes to the even digit, -0.12.
    EXPECT_EQ(std::wstring(MATRIX3X2(1.234, -5.678, 3, 4, 100.5, -0.125).ToString().ToWideText()),
              L"x=[1.23, -5.68]\ny=[3.00, 4.00]\no=[100.50, -0.12]");
}

TEST(MATRIX3X2, StreamsSixNumbersInFieldOrder) {
    std::ostringstream narrow;
    narrow << MATRIX3X2(1, 2, 3, 4, 5, 6.5);
    EXPECT_EQ(narrow.str(), "MATRIX3X2( 1, 2, 3, 4, 5, 6.5 )");

    std::wostringstream wide;
    wide.setf(std::ios::fixed);
    wide.precision(1);
    // The stream's own fixed format and precision apply to all six numbers, unlike ToString, which
    // uses two decimals.
    wide << MATRIX3X2::CreateIdentityMatrix();
    EXPECT_EQ(wide.str(), L"MATRIX3X2( 1.0, 0.0, 0.0, 1.0, 0.0, 0.0 )");
}

} // namespace
