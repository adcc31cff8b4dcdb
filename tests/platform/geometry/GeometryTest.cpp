/*
 * Tests geometries through their public operations: bounds, point containment, relation to another
 * geometry, combination and transformation. Two tests are driven by tables, whose shapes
 * ParseShape builds and whose exact areas and bounds are the reference; the others build small
 * shapes whose answers can be worked out by hand. Areas are not asked of the geometry:
 * CombinedArea writes a combination into a RecordingSink and sums the recorded outlines, with
 * AreaSlack giving the error that flattening may add.
 */
#include "engine/platform/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "engine/platform/geometry/GeometryFactory.h"
#include "tests/platform/geometry/RecordingSink.h"
#include "tests/platform/geometry/ShapeText.h"

namespace {

using namespace platform;
using testing_support::ParseShape;
using testing_support::ReadPoints;
using testing_support::ReadTable;
using testing_support::RecordingSink;

// The macro must expand to a string naming the directory of the tables, so the build has to define
// it for these lines to compile.
const std::string kCases = std::string(ZUMVO_GEOMETRY_CASES) + "/shape_cases.txt";
const std::string kPairs = std::string(ZUMVO_GEOMETRY_CASES) + "/shape_pairs.txt";

// Area of a geometry as the kernel's own combination reports it, measured by the shoelace formula.
double CombinedArea(const Geometry& a, const Geometry& b, CombineMode mode) {
    RecordingSink sink;
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that gives back a double.
    EXPECT_TRUE(a.CombineWithGeometry(b, mode, 0.0f, sink));
    return sink.NetArea();
}

// Flattening at the finest tolerance keeps the polygon within 0.01 of the curve all along the boundary.
double AreaSlack(const RectF& bounds) {
    // The factor 2 and the sum of width and height make the perimeter of the box, and 0.02 is the
    // width of the error band along it. A 10 by 10 box allows 0.02 * 40 + 0.001 = 0.801.
    return 0.02 * 2.0 * static_cast<double>((bounds.right - bounds.left) + (bounds.bottom - bounds.top)) + 1e-3;
}

TEST(GeometryCases, AreasBoundsAndPointsMatchExactValues) {
    const auto rows = ReadTable(kCases);
    ASSERT_GE(rows.size(), 20u);
    for (const auto& row : rows) {
        // The columns are name, shape, area, bounds, points inside and points outside. The count
        // is asserted first because the lines below index up to row[5].
        ASSERT_EQ(row.size(), 6u) << row[0];
        SCOPED_TRACE(row[0]);
        const auto geometry = ParseShape(row[1]);
        const double area = std::stod(row[2]);
        std::stringstream b(row[3]);
        RectF expected{};
        b >> expected.left >> expected.top >> expected.right >> expected.bottom;

        const RectF bounds = geometry->GetBounds();
        EXPECT_NEAR(bounds.left, expected.left, 2e-3);
        EXPECT_NEAR(bounds.top, expected.top, 2e-3);
        EXPECT_NEAR(bounds.right, expected.right, 2e-3);
        EXPECT_NEAR(bounds.bottom, expected.bottom, 2e-3);

        // Uniting a shape with itself leaves its region unchanged but resolves its own crossings
        // and fill rule, so the summed outlines give the filled area even for a figure that
        // overlaps itself.
        EXPECT_NEAR(CombinedArea(*geometry, *geometry, CombineMode::Union), area, AreaSlack(expected));
        for (const auto& p : ReadPoints(row[4]))
            EXPECT_TRUE(geometry->FillContainsPoint(p, 0.25f)) << p.x << "," << p.y;
        for (const auto& p : ReadPoints(row[5]))
            EXPECT_FALSE(geometry->FillContainsPoint(p, 0.25f)) << p.x << "," << p.y;
    }
}

GeometryRelation RelationNamed(const std::string& name) {
    static const std::map<std::string, GeometryRelation> names{{"disjoint", GeometryRelation::Disjoint},
                                                               {"is-contained", GeometryRelation::IsContained},
                                                               {"contains", GeometryRelation::Contains},
                                                               {"overlap", GeometryRelation::Overlap}};
    // A name that is not in the map makes at() throw, so a misspelled relation in the table fails
    // the test instead of comparing with some default.
    return names.at(name);
}

TEST(GeometryCases, PairsRelateAndCombineByArea) {
    const auto rows = ReadTable(kPairs);
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        // The columns are name, first shape, second shape, relation of the first to the second,
        // area of the union and area of the intersection.
        ASSERT_EQ(row.size(), 6u) << row[0];
        SCOPED_TRACE(row[0]);
        const auto a = ParseShape(row[1]);
        const auto b = ParseShape(row[2]);
        EXPECT_EQ(a->CompareWithGeometry(*b, 0.25f), RelationNamed(row[3]));

        RectF box = a->GetBounds();
        const RectF other = b->GetBounds();
        box = {std::min(box.left, other.left), std::min(box.top, other.top), std::max(box.right, other.right),
               std::max(box.bottom, other.bottom)};
        // The slack is taken over the box around both shapes and doubled, because the identities
        // below add several measured areas, each with its own flattening error.
        const double slack = 2.0 * AreaSlack(box);
        const double areaA = CombinedArea(*a, *a, CombineMode::Union);
        const double areaB = CombinedArea(*b, *b, CombineMode::Union);
        const double united = CombinedArea(*a, *b, CombineMode::Union);
        const double common = CombinedArea(*a, *b, CombineMode::Intersect);
        EXPECT_NEAR(united, std::stod(row[4]), slack);
        EXPECT_NEAR(common, std::stod(row[5]), slack);
        // These identities hold for any two regions, so they check the four modes against each
        // other as well as the table. Two squares of area 100 sharing 50 give 150 + 50 = 100 +
        // 100, an Xor of 100 and an Exclude of 50.
        EXPECT_NEAR(united + common, areaA + areaB, slack);
        EXPECT_NEAR(CombinedArea(*a, *b, CombineMode::Xor), united - common, slack);
        EXPECT_NEAR(CombinedArea(*a, *b, CombineMode::Exclude), areaA - common, slack);
    }
}

TEST(GeometryRelation, IsAsymmetricForNesting) {
    const auto outer = CreateRectangleGeometry({0, 0, 10, 10});
    const auto inner = CreateEllipseGeometry({{5, 5}, 2, 2});
    // The relation is told from the side of the object the call is made on, so swapping the two
    // swaps IsContained and Contains.
    EXPECT_EQ(inner->CompareWithGeometry(*outer, 0.25f), GeometryRelation::IsContained);
    EXPECT_EQ(outer->CompareWithGeometry(*inner, 0.25f), GeometryRelation::Contains);
}

TEST(GeometryRelation, EmptyOrHollowGeometryIsDisjoint) {
    const auto square = CreateRectangleGeometry({0, 0, 10, 10});
    auto empty = CreatePathGeometry();
    // Opening and closing without a figure gives a path that is complete but empty.
    empty->Open()->Close();
    EXPECT_EQ(empty->CompareWithGeometry(*square, 0.25f), GeometryRelation::Disjoint);
    EXPECT_EQ(ParseShape("M 20 20")->CompareWithGeometry(*square, 0.25f), GeometryRelation::Disjoint);
    // The hollow triangle lies within the square, yet it has no filled region to be contained, so
    // the answer is still Disjoint.
    EXPECT_EQ(square->CompareWithGeometry(*ParseShape("H M 1 1 L 5 1 L 5 5 Z"), 0.25f), GeometryRelation::Disjoint);
}

TEST(GeometryCombine, WritesClosedFilledLineFiguresWithoutClosingTheSink) {
    const auto a = CreateRectangleGeometry({0, 0, 10, 10});
    const auto b = CreateRectangleGeometry({20, 0, 30, 10});
    RecordingSink sink;
    ASSERT_TRUE(a->CombineWithGeometry(*b, CombineMode::Union, 0.0f, sink));
    ASSERT_EQ(sink.figures.size(), 2u);
    for (const auto& f : sink.figures) {
        EXPECT_EQ(f.begin, FigureBegin::Filled);
        EXPECT_EQ(f.end, FigureEnd::Closed);
        EXPECT_EQ(f.bezierCount, 0);
    }
    // The fill mode has to reach the sink before the first figure.
    EXPECT_EQ(sink.calls.front(), "SetFillMode");
    EXPECT_FALSE(sink.closed);
}

TEST(GeometryCombine, KeepsAThousandthOfAUnit) {
    const auto a = CreateRectangleGeometry({0.0f, 0.0f, 1.0f, 1.0f});
    const auto b = CreateRectangleGeometry({0.5f, 0.251f, 1.5f, 0.752f});
    // The overlap is 0.5 wide and 0.752 - 0.251 = 0.501 high, an area of 0.2505. Rounding the
    // coordinates to hundredths would give 0.25, which misses by 0.0005, more than the 0.0002
    // allowed.
    EXPECT_NEAR(CombinedArea(*a, *b, CombineMode::Intersect), 0.5 * 0.501, 2e-4);
}

TEST(GeometryCombine, SurvivesHugeAndNonFiniteCoordinates) {
    const float huge = 1e30f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto big = CreateRectangleGeometry({-huge, -huge, huge, huge});
    const auto broken = CreateRectangleGeometry({nan, 0, 10, nan});
    const auto square = CreateRectangleGeometry({0, 0, 10, 10});
    RecordingSink sink;
    EXPECT_TRUE(big->CombineWithGeometry(*square, CombineMode::Intersect, 0.0f, sink));
    // The huge rectangle covers the square, so the square's own 10 by 10 must come back
    // undistorted by the size of the other operand.
    EXPECT_NEAR(sink.NetArea(), 100.0, 1e-6);
    RecordingSink other;
    // The result of the call is not checked: with coordinates that are not numbers it just has to
    // return.
    broken->CombineWithGeometry(*square, CombineMode::Union, 0.25f, other);
    EXPECT_FALSE(broken->FillContainsPoint({5, 5}, 0.25f));
}

TEST(GeometryContains, BoundaryCountsWithinTheTolerance) {
    const auto square = CreateRectangleGeometry({0, 0, 10, 10});
    // The right edge is at x = 10: a point 0.2 beyond it counts with a tolerance of 0.25, one 0.3
    // beyond does not, and one 0.9 beyond counts again with a tolerance of 1.
    EXPECT_TRUE(square->FillContainsPoint({10.2f, 5}, 0.25f));
    EXPECT_FALSE(square->FillContainsPoint({10.3f, 5}, 0.25f));
    EXPECT_TRUE(square->FillContainsPoint({10.9f, 5}, 1.0f));
}

TEST(GeometryContains, ToleranceThatIsNotAPositiveNumberStillWorks) {
    const auto circle = CreateEllipseGeometry({{0, 0}, 10, 10});
    for (float tolerance :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(circle->FillContainsPoint({9.9f, 0}, tolerance)) << tolerance;
        // An infinite tolerance taken literally would accept a point at any distance, so this half
        // unit outside the circle shows that a usable one took its place.
        EXPECT_FALSE(circle->FillContainsPoint({10.5f, 0}, tolerance)) << tolerance;
    }
}

TEST(GeometryBounds, EmptyGeometryReportsLeftGreaterThanRight) {
    auto path = CreatePathGeometry();
    path->Open()->Close();
    const RectF bounds = path->GetBounds();
    // Left greater than right is the sign by which a caller can tell an empty geometry from one of
    // zero size.
    EXPECT_GT(bounds.left, bounds.right);
}

TEST(TransformedGeometry, PlacesTheSourceAndKeepsItAlive) {
    std::shared_ptr<Geometry> source = CreateRectangleGeometry({0, 0, 10, 10});
    // Rotate a quarter turn, then move right by 100.
    const auto placed = CreateTransformedGeometry(source, {0, 1, -1, 0, 100, 0});
    // The transformed geometry must hold its own share of the source, as the test gives up its
    // pointer before the first query.
    source.reset();
    // The map takes (x, y) to (100 - y, x), so the square covers x from 90 to 100 and y from 0 to
    // 10, and its centre (5, 5) lands on (95, 5).
    const RectF bounds = placed->GetBounds();
    EXPECT_FLOAT_EQ(bounds.left, 90.0f);
    EXPECT_FLOAT_EQ(bounds.top, 0.0f);
    EXPECT_FLOAT_EQ(bounds.right, 100.0f);
    EXPECT_FLOAT_EQ(bounds.bottom, 10.0f);
    EXPECT_TRUE(placed->FillContainsPoint({95, 5}, 0.25f));
    EXPECT_FALSE(placed->FillContainsPoint({5, 5}, 0.25f));
}

TEST(TransformedGeometry, CurvesStayExactUnderScaling) {
    const auto circle = CreateEllipseGeometry({{0, 0}, 1, 1});
    const auto big = CreateTransformedGeometry(circle, {100, 0, 0, 100, 0, 0});
    EXPECT_TRUE(big->FillContainsPoint({99.8f, 0}, 0.25f));
    // This point lies about 100.27 from the centre, just over the tolerance outside the radius of
    // 100. A circle flattened at radius 1 and then scaled would have its error scaled by 100 too.
    EXPECT_FALSE(big->FillContainsPoint({70.9f, 70.9f}, 0.25f));
    EXPECT_NEAR(CombinedArea(*big, *big, CombineMode::Union), 31415.9265, 10.0);
}

TEST(TransformedGeometry, KeepsTheSourceFillMode) {
    // Both squares run the same way round, so the inner one is wound twice: Winding fills it,
    // while Alternate would leave a hole. The point (10, 10) tested below is the moved centre (5,
    // 5) of that inner square.
    const auto ring = ParseShape("W M 0 0 L 10 0 L 10 10 L 0 10 Z M 2 2 L 8 2 L 8 8 L 2 8 Z");
    const auto moved = CreateTransformedGeometry(ring, {1, 0, 0, 1, 5, 5});
    EXPECT_EQ(moved->GetFillMode(), FillMode::Winding);
    EXPECT_TRUE(moved->FillContainsPoint({10, 10}, 0.25f));
}

} // namespace
