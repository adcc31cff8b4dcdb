/*
 * Checks DOUBLE2's arithmetic, comparison, geometry, conversions and text forms against values
 * worked out by hand. Results that binary floating point holds exactly are compared with ==, and
 * the others within a small tolerance. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/types/DOUBLE2.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

void ExpectNear(DOUBLE2 actual, DOUBLE2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
}

TEST(DOUBLE2, ArithmeticIsComponentWise) {
    const DOUBLE2 a(1, 2);
    const DOUBLE2 b(3, -5);
    EXPECT_EQ(DOUBLE2(), DOUBLE2(0, 0));
    EXPECT_EQ(a + b, DOUBLE2(4, -3));
    EXPECT_EQ(a - b, DOUBLE2(-2, 7));
    EXPECT_EQ(+a, a);
    EXPECT_EQ(-a, DOUBLE2(-1, -2));
    EXPECT_EQ(a * 3, DOUBLE2(3, 6));
    EXPECT_EQ(3 * a, DOUBLE2(3, 6));
    EXPECT_EQ(b / 2, DOUBLE2(1.5, -2.5));

    DOUBLE2 c = a;
    // Comparing addresses shows that the operator returns its left operand and not a copy. `c`
    // carries on from step to step: (4, -3), back to b, (6, -10), then (1.5, -2.5).
    EXPECT_EQ(&(c += b), &c);
    EXPECT_EQ(c, DOUBLE2(4, -3));
    EXPECT_EQ(&(c -= a), &c);
    EXPECT_EQ(c, b);
    EXPECT_EQ(&(c *= 2), &c);
    EXPECT_EQ(c, DOUBLE2(6, -10));
    EXPECT_EQ(&(c /= 4), &c);
    EXPECT_EQ(c, DOUBLE2(1.5, -2.5));
}

TEST(DOUBLE2, ComparisonIsExactAndEqualsIsStrict) {
    EXPECT_TRUE(DOUBLE2(1, 2) == DOUBLE2(1, 2));
    EXPECT_FALSE(DOUBLE2(1, 2) != DOUBLE2(1, 2));
    EXPECT_TRUE(DOUBLE2(1, 2) != DOUBLE2(1, 2.0000001));
    EXPECT_TRUE(DOUBLE2(2, 1) != DOUBLE2(1, 2));

    struct Case {
        DOUBLE2 other;
        double tolerance;
        bool equal;
    };
    // A difference equal to the tolerance does not count as equal, so tolerance 0 rejects even the
    // same point. The axes are judged separately: (1.4, 0.6) is about 0.57 away from (1, 1), yet
    // passes at 0.5 because each axis differs by only 0.4.
    const Case cases[] = {
        {DOUBLE2(1.0, 1.0), 0.5, true}, {DOUBLE2(1.5, 1.0), 0.5, false}, {DOUBLE2(1.0, 1.5), 0.5, false},
        {DOUBLE2(1.4, 0.6), 0.5, true}, {DOUBLE2(1.0, 1.0), 0.0, false}, {DOUBLE2(0.0, 1.0), 0.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DOUBLE2(1, 1).Equals(c.other, c.tolerance), c.equal)
            << c.other.x << ", " << c.other.y << " within " << c.tolerance;
    }
}

TEST(DOUBLE2, LengthAndNormalized) {
    EXPECT_DOUBLE_EQ(DOUBLE2(3, 4).Length(), 5.0);
    EXPECT_DOUBLE_EQ(DOUBLE2(3, 4).Norm(), 5.0);
    ExpectNear(DOUBLE2(3, 4).Normalized(0.001), DOUBLE2(0.6, 0.8), "3, 4");
    ExpectNear(DOUBLE2(0, -2).Normalized(0.001), DOUBLE2(0, -1), "0, -2");
    // A length below the tolerance gives the zero vector instead of a division by a tiny number.
    EXPECT_EQ(DOUBLE2(0.0005, 0).Normalized(0.001), DOUBLE2(0, 0));
    // At exactly the tolerance the vector is still normalised.
    EXPECT_EQ(DOUBLE2(0.5, 0).Normalized(0.5), DOUBLE2(1, 0));
    // With tolerance 0 a zero length is not below it, so the division 0 / 0 goes ahead and gives
    // NaN. Callers that may hold a zero vector need a positive tolerance.
    const DOUBLE2 zero = DOUBLE2().Normalized(0);
    EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y));
}

TEST(DOUBLE2, ProductsAnglesAndOrthogonal) {
    // The dot product is 1 * 3 + 2 * 4 = 11 and the cross product 1 * 4 - 2 * 3 = -2; swapping the
    // operands flips the sign of the latter.
    EXPECT_DOUBLE_EQ(DOUBLE2(1, 2).DotProduct(DOUBLE2(3, 4)), 11.0);
    EXPECT_DOUBLE_EQ(DOUBLE2(1, 2).CrossProduct(DOUBLE2(3, 4)), -2.0);
    EXPECT_DOUBLE_EQ(DOUBLE2(3, 4).CrossProduct(DOUBLE2(1, 2)), 2.0);
    // The angle is signed and runs from this vector to the argument, so x to y is positive.
    EXPECT_DOUBLE_EQ(DOUBLE2(1, 0).AngleWith(DOUBLE2(0, 1)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(DOUBLE2(0, 1).AngleWith(DOUBLE2(1, 0)), -std::numbers::pi / 2);
    // Not wrapped: a tiny turn across the negative x axis reads as nearly a full turn.
    EXPECT_NEAR(DOUBLE2(-1, -0.001).AngleWith(DOUBLE2(-1, 0.001)), 2 * std::numbers::pi, 0.01);
    EXPECT_EQ(DOUBLE2(1, 0).Orthogonal(), DOUBLE2(0, 1));
    EXPECT_EQ(DOUBLE2(2, 3).Orthogonal(), DOUBLE2(-3, 2));
}

TEST(DOUBLE2, ConvertsToAndFromFloatPoints) {
    const platform::Point2F point{1.5f, -0.25f};
    EXPECT_EQ(DOUBLE2(point), DOUBLE2(1.5, -0.25));
    DOUBLE2 assigned(9, 9);
    EXPECT_EQ(&(assigned = point), &assigned);
    EXPECT_EQ(assigned, DOUBLE2(1.5, -0.25));

    // 1e40 is beyond the largest float, about 3.4e38, and becomes infinity; 0.1 becomes the
    // nearest float.
    const platform::Point2F narrowed = DOUBLE2(0.1, 1e40).ToPoint2F();
    EXPECT_EQ(narrowed.x, 0.1f);
    EXPECT_TRUE(std::isinf(narrowed.y));
}

TEST(DOUBLE2, TextFormHasTwoDecimals) {
    struct Case {
        DOUBLE2 value;
        const wchar_t* expected;
    };
    // The extra 1e-9 moves the value off the rounding tie, so -0.01 is the only right answer.
    // Negative zero keeps its sign.
    const Case cases[] = {
        {DOUBLE2(1, 2.5), L"[1.00, 2.50]"},
        {DOUBLE2(-0.005 - 1e-9, 1234.567), L"[-0.01, 1234.57]"},
        {DOUBLE2(1e7, -0.0), L"[10000000.00, -0.00]"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::wstring(c.value.ToString().ToWideText()), c.expected);
}

TEST(DOUBLE2, StreamsInTheStreamsOwnFormat) {
    std::ostringstream narrow;
    narrow << DOUBLE2(1, 2);
    EXPECT_EQ(narrow.str(), "DOUBLE2( 1, 2 )");

    std::wostringstream wide;
    // The trailing character shows that the operator returns the stream, so output can be chained.
    wide << DOUBLE2(0.5, -3) << L'|';
    EXPECT_EQ(wide.str(), L"DOUBLE2( 0.5, -3 )|");

    std::ostringstream fixed;
    fixed.setf(std::ios::fixed);
    fixed.precision(1);
    // 2.25 is exact in binary and therefore a true tie at one decimal; the expected text takes the
    // even digit.
    fixed << DOUBLE2(1, 2.25);
    EXPECT_EQ(fixed.str(), "DOUBLE2( 1.0, 2.2 )");
}

} // namespace
