/*
 * Casts rays at HitRegion outlines through the spots where a hit is most easily lost or doubled,
 * and at tiny shapes. A table pairs a shape builder with a ray and the hits it must give; one
 * parameterised test runs each row against a fresh region, and the parity test looks up some of
 * the same shapes by name to compare hit counts with HitTest. The remaining tests cover small
 * offsets around a joint, the face filter at a vertex, a collision rectangle that relies on odd
 * counts, and small sizes. Rows hold recipes, not regions, so shapes are built while a test runs.
 */
#include "engine/geometry/HitRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/MessageCapture.h"

namespace {

// Rays through the places where an outline's pieces meet: where two curves join (ellipses, SVG
// curves), polygon vertices, tangents and starts on the boundary. Each row gives every hit exactly;
// a ray that only touches the outline where two pieces meet does not cross it and has no hit there.
struct ExpectedHit {
    double lambda;
    DOUBLE2 point;
    // Unit length; where two pieces meet, it is the normalised sum of both pieces' normals. In the
    // row of the SVG curve and line, at (0, 0), the line gives (1, 0) and the curve, leaving along
    // (10, -20), gives (0.894, 0.447). The sum (1.894, 0.447) has length 1.947, which yields
    // (0.973, 0.230).
    DOUBLE2 normal;
};

struct RayCase {
    // Serves three uses: it is printed for a failing row, turned into the test's name, which gtest
    // needs to be unique, and searched for by the parity test, whose list must change along with
    // it.
    const char* name;
    std::function<void(HitRegion&)> create;
    DOUBLE2 start;
    DOUBLE2 vector;
    std::vector<ExpectedHit> hits;
    double tolerance; // on points, lambdas and normals
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RayCase;
// without it a row is printed as raw bytes.
void PrintTo(const RayCase& c, std::ostream* out) { *out << c.name; }

std::string WriteSvg(const std::string& name, const std::string& pathData) {
    const std::string path = testing::TempDir() + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Create reads it.
    std::ofstream(path, std::ios::binary) << "<svg><path d=\"" << pathData << "\"/></svg>\n";
    return path;
}

// The builders capture by value because the returned lambda runs after these arguments are gone.
auto Ellipse(double cx, double cy, double rx, double ry) {
    return [=](HitRegion& r) { r.CreateEllipse(cx, cy, rx, ry); };
}
auto Rect(double l, double t, double rt, double b) {
    return [=](HitRegion& r) { r.CreateRect(l, t, rt, b); };
}
auto Polygon(std::vector<DOUBLE2> points) {
    return [=](HitRegion& r) { r.CreatePolygon(points.data(), static_cast<int>(points.size()), true); };
}
// The file is written when the row runs, not when the table is built. A failing ASSERT leaves only
// this lambda, so the calling test goes on with a region that has no shape.
auto Svg(std::string name, std::string data) {
    return [=](HitRegion& r) { ASSERT_TRUE(r.Create(String(WriteSvg(name, data).c_str()))); };
}

// Must stand before the table: variables of one source file are initialised in order, and the rows
// copy this value. It is each part of a unit normal at 45 degrees, as at a square's corner, where
// (1, 0) and (0, 1) are added and normalised.
const double kHalfRoot2 = std::sqrt(0.5);

// Outlines run clockwise on screen (y down), so their normals point inwards.
const std::vector<RayCase> kRayCases = {
    {"circle, horizontal centre line",
     Ellipse(50, 50, 10, 10),
     {30, 50},
     {40, 0},
     {{0.25, {40, 50}, {1, 0}}, {0.75, {60, 50}, {-1, 0}}},
     1e-6},
    {"circle at the origin, along y = 0",
     Ellipse(0, 0, 10, 10),
     {-20, 0},
     {40, 0},
     {{0.25, {-10, 0}, {1, 0}}, {0.75, {10, 0}, {-1, 0}}},
     1e-6},
    {"circle, vertical centre line",
     Ellipse(50, 50, 10, 10),
     {50, 30},
     {0, 40},
     {{0.25, {50, 40}, {0, 1}}, {0.75, {50, 60}, {0, -1}}},
     1e-6},
    {"circle, right to left",
     Ellipse(50, 50, 10, 10),
     {70, 50},
     {-40, 0},
     {{0.25, {60, 50}, {-1, 0}}, {0.75, {40, 50}, {1, 0}}},
     1e-6},
    {"ellipse, both axes are joints",
     Ellipse(0, 0, 20, 10),
     {0, -20},
     {0, 40},
     {{0.25, {0, -10}, {0, 1}}, {0.75, {0, 10}, {0, -1}}},
     1e-6},
    {"circle, tangent at its lowest point", Ellipse(50, 50, 10, 10), {30, 60}, {40, 0}, {}, 1e-6},
    {"circle, tangent at its rightmost point", Ellipse(50, 50, 10, 10), {60, 30}, {0, 40}, {}, 1e-6},
    {"circle, tangent ray starting at the touching point", Ellipse(50, 50, 10, 10), {50, 40}, {-20, 0}, {}, 1e-6},
    {"circle, starting on the boundary",
     Ellipse(50, 50, 10, 10),
     {40, 50},
     {40, 0},
     {{0.0, {40, 50}, {1, 0}}, {0.5, {60, 50}, {-1, 0}}},
     1e-6},
    {"circle, ending on the boundary", Ellipse(50, 50, 10, 10), {30, 50}, {30, 0}, {{1.0 / 3, {40, 50}, {1, 0}}}, 1e-6},
    {"square, diagonal through two corners",
     Rect(0, 0, 10, 10),
     {-5, -5},
     {20, 20},
     {{0.25, {0, 0}, {kHalfRoot2, kHalfRoot2}}, {0.75, {10, 10}, {-kHalfRoot2, -kHalfRoot2}}},
     1e-9},
    {"square, along its top edge",
     Rect(0, 0, 10, 10),
     {-5, 0},
     {20, 0},
     {{0.25, {0, 0}, {1, 0}}, {0.75, {10, 0}, {-1, 0}}},
     1e-9},
    {"square, starting at a corner",
     Rect(0, 0, 10, 10),
     {0, 0},
     {20, 20},
     {{0.0, {0, 0}, {kHalfRoot2, kHalfRoot2}}, {0.5, {10, 10}, {-kHalfRoot2, -kHalfRoot2}}},
     1e-9},
    {"diamond, through two vertices",
     Polygon({{0, -10}, {10, 0}, {0, 10}, {-10, 0}}),
     {-20, 0},
     {40, 0},
     {{0.25, {-10, 0}, {1, 0}}, {0.75, {10, 0}, {-1, 0}}},
     1e-9},
    {"triangle, touching its apex", Polygon({{0, 0}, {10, 10}, {-10, 10}}), {-5, 0}, {10, 0}, {}, 1e-9},
    {"square, touching a corner from outside", Rect(0, 0, 10, 10), {-5, 5}, {10, -10}, {}, 1e-9},
    {"SVG lens, touching a curve end from outside",
     Svg("zumvo_lens_touch.svg", "M 0 0 Q 10 -10 20 0 Q 10 10 0 0 Z"),
     {0, -10},
     {0, 20},
     {},
     1e-9},
    {"triangle, through its apex and its base",
     Polygon({{0, 0}, {10, 10}, {-10, 10}}),
     {0, -10},
     {0, 40},
     {{0.25, {0, 0}, {0, 1}}, {0.5, {0, 10}, {0, -1}}},
     1e-9},
    {"SVG lens, through both curve ends",
     Svg("zumvo_lens.svg", "M 0 0 Q 10 -10 20 0 Q 10 10 0 0 Z"),
     {-10, 0},
     {40, 0},
     {{0.25, {0, 0}, {1, 0}}, {0.75, {20, 0}, {-1, 0}}},
     1e-9},
    {"SVG curve and line meeting on the ray",
     Svg("zumvo_dome.svg", "M 0 0 Q 10 -20 20 0 L 20 10 L 0 10 Z"),
     {-10, 0},
     {40, 0},
     {{0.25, {0, 0}, {0.9732489894677302, 0.22975292054736118}},
      {0.75, {20, 0}, {-0.9732489894677302, 0.22975292054736118}}},
     1e-6}, // the curve passes through single-precision control points
};

class RaycastThroughEndPoints : public testing::TestWithParam<RayCase> {};

TEST_P(RaycastThroughEndPoints, GivesEveryHitOnce) {
    const RayCase& c = GetParam();
    // Stands before create so that messages from building the shape are counted too.
    testing_support::MessageCapture capture;
    HitRegion region;
    c.create(region);
    HIT hits[10];
    const int n = region.Raycast(c.start, c.vector, hits, 10, 0);
    EXPECT_EQ(capture.Count(), 0u);
    // Ends the test on a wrong count, since the loop would otherwise index c.hits by a count that
    // does not fit it.
    ASSERT_EQ(n, static_cast<int>(c.hits.size()));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const ExpectedHit& want = c.hits[static_cast<std::size_t>(i)];
        EXPECT_NEAR(hits[i].lambda, want.lambda, c.tolerance);
        EXPECT_NEAR(hits[i].point.x, want.point.x, c.tolerance);
        EXPECT_NEAR(hits[i].point.y, want.point.y, c.tolerance);
        EXPECT_NEAR(hits[i].normal.x, want.normal.x, c.tolerance);
        EXPECT_NEAR(hits[i].normal.y, want.normal.y, c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RaycastThroughEndPoints, testing::ValuesIn(kRayCases),
                         [](const testing::TestParamInfo<RayCase>& testCase) {
                             std::string name;
                             // Other characters become underscores, as gtest requires of names:
                             // "circle, right to left" turns into circle__right_to_left. The cast
                             // is needed because isalnum is undefined for a negative char.
                             for (const char* p = testCase.param.name; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Moving the ray off the joint by less and less must never lose or double a crossing.
TEST(RaycastNearEndPoints, CircleCentreLineKeepsTwoHitsAtEveryOffset) {
    HitRegion region;
    region.CreateEllipse(50, 50, 10, 10);
    HIT hits[10];
    // Neighbouring doubles near 50 are about 7.1e-15 apart, so 50 + 1e-12 is some 140 steps off
    // the joint while 50 + 1e-15 rounds back to exactly 50. The row thus goes from clearly beside
    // the joint, through barely beside it, to exactly on it, from both sides.
    for (const double offset : {1e-3, 1e-6, 1e-9, 1e-12, 1e-15, 0.0, -1e-15, -1e-12, -1e-9, -1e-6, -1e-3}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(region.Raycast({30, 50 + offset}, {40, 0}, hits, 10, 0), 2);
        EXPECT_EQ(region.Raycast({50 + offset, 30}, {0, 40}, hits, 10, 0), 2);
    }
}

// From any point clear of the boundary, an odd number of hits on a ray to the right means inside.
// Rays from integer points run exactly through the ellipses' joints, the polygons' vertices and
// along their edges.
TEST(RaycastNearEndPoints, ParityOfHitsTellsInsideFromOutside) {
    const std::string names[] = {"circle at the origin, along y = 0",    "ellipse, both axes are joints",
                                 "square, diagonal through two corners", "diamond, through two vertices",
                                 "triangle, touching its apex",          "SVG lens, through both curve ends",
                                 "SVG curve and line meeting on the ray"};
    for (const std::string& name : names) {
        const auto shape =
            std::find_if(kRayCases.begin(), kRayCases.end(), [&](const RayCase& c) { return name == c.name; });
        ASSERT_NE(shape, kRayCases.end()) << name;
        SCOPED_TRACE(shape->name);
        HitRegion region;
        shape->create(region);
        const RECT2 b = region.GetBounds();
        HIT hits[20];
        for (double y = std::floor(b.top) - 2; y <= b.bottom + 2; y += 1) {
            for (double x = std::floor(b.left) - 2; x <= b.right + 2; x += 1) {
                const bool inside = region.HitTest(x, y);
                bool nearBoundary = false;
                // Four probes 0.6 away: if one lands on the other side, the point is too near the
                // boundary for parity to be asked. On the circle of radius 10, (10, 0) is skipped,
                // while (9, 0) stays and must give one hit.
                for (const DOUBLE2 d : {DOUBLE2(0.6, 0), DOUBLE2(-0.6, 0), DOUBLE2(0, 0.6), DOUBLE2(0, -0.6)})
                    nearBoundary = nearBoundary || region.HitTest(x + d.x, y + d.y) != inside;
                if (nearBoundary) continue;
                // The ray ends far beyond these shapes, and all seven are convex, so at most 2
                // hits are expected and the 20 places do not cut the count short.
                const int n = region.Raycast({x, y}, {1000, 0}, hits, 20, 0);
                ASSERT_EQ(n % 2 == 1, inside) << "from (" << x << ", " << y << "): " << n << " hits";
            }
        }
    }
}

TEST(RaycastNearEndPoints, TheFaceFilterTakesAVertexByTheNormalOfBothItsPieces) {
    const DOUBLE2 diamond[] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    HitRegion region;
    region.CreatePolygon(diamond, 4, true);
    HIT hits[4];
    // Entering runs with the inward normal (1, 0), leaving against (-1, 0).
    ASSERT_EQ(region.Raycast({-20, 0}, {40, 0}, hits, 4, -1), 1);
    EXPECT_EQ(hits[0].point, DOUBLE2(-10, 0));
    ASSERT_EQ(region.Raycast({-20, 0}, {40, 0}, hits, 4, 1), 1);
    EXPECT_EQ(hits[0].point, DOUBLE2(10, 0));
    // At the apex (0, -10) the normals of the two edges point along (1, 1) and (-1, 1), one with
    // the ray and one against it. An edge judged by itself could pass the filter; taken as a pair
    // they make no crossing.
    EXPECT_EQ(region.Raycast({-5, -10}, {10, 0}, hits, 4, 1), 0) << "a touch passes no filter";
}

TEST(RaycastNearEndPoints, OddCrossingsFindACornerInsideACircle) {
    // CollisionTest casts rays from the rectangle's corners; one on the circle's centre line is inside.
    HitRegion region;
    region.CreateEllipse(50, 50, 10, 10);
    // The corner (50, 50) is the circle's centre. The rectangle's top edge leaves the circle at
    // (60, 50) and its left edge at (50, 60); these crossings and the corner bound 50 to 60 both
    // ways.
    const RECT2 overlap = region.CollisionTest(RECT2{50, 50, 70, 70});
    EXPECT_NEAR(overlap.left, 50, 1e-6);
    EXPECT_NEAR(overlap.top, 50, 1e-6);
    EXPECT_NEAR(overlap.right, 60, 1e-6);
    EXPECT_NEAR(overlap.bottom, 60, 1e-6);
}

// However small a shape, a ray through a point that HitTest finds inside crosses its outline: once
// from inside, twice across. Tiny squares, diamonds and circles, rays of any length and slant.
TEST(RaycastSmallShapes, ARayThroughAPointInsideFindsTheOutline) {
    // Shapes are kept in single precision: each size is many steps of it at its centre.
    const std::pair<DOUBLE2, double> shapes[] = {{{0, 0}, 1.0},      {{0, 0}, 1e-6}, {{0, 0}, 1e-9},
                                                 {{0.5, 0.5}, 1e-6}, {{5, 5}, 1e-3}, {{5, 5}, 1e-5}};
    // At 5 neighbouring floats are about 4.8e-7 apart, so a size of 1e-5 is still some 21 steps. A
    // size of 1e-6 would be about two there, which is why it appears only at 0 and 0.5.
    for (const auto& [c, size] : shapes) {
        for (const char* kind : {"square", "diamond", "circle"}) {
            const bool diamond = kind == std::string("diamond");
            HitRegion region;
            if (kind == std::string("circle")) {
                region.CreateEllipse(c.x, c.y, size / 2, size / 2);
            } else if (diamond) {
                const DOUBLE2 points[] = {{c.x, c.y - size}, {c.x + size, c.y}, {c.x, c.y + size}, {c.x - size, c.y}};
                region.CreatePolygon(points, 4, true);
            } else {
                region.CreateRect(c.x - size / 2, c.y - size / 2, c.x + size / 2, c.y + size / 2);
            }
            SCOPED_TRACE(testing::Message() << kind << " " << size << " at " << c.x);
            // The counts of 1 and 2 hold only for a centre that lies inside, so nothing further is
            // asked of a shape that fails this.
            ASSERT_TRUE(region.HitTest(c.x, c.y));
            HIT hits[8];
            for (const double length : {10.0, 1000.0}) {
                for (const DOUBLE2 direction : {DOUBLE2(1, 0), DOUBLE2(0, 1), DOUBLE2(0.6, 0.8), DOUBLE2(-1, 0.3)}) {
                    SCOPED_TRACE(length);
                    // At size 1e-9 and length 1000 the whole shape covers about 1e-12 of the ray.
                    // The two hits across it lie that close together around lambda 0.5, so a fixed
                    // tolerance on lambda coarser than that would merge or drop them.
                    const DOUBLE2 vector = direction * length;
                    EXPECT_EQ(region.Raycast(c, vector, hits, 8, 0), 1) << "from the centre";
                    EXPECT_EQ(region.Raycast(c - vector * 0.5, vector, hits, 8, 0), 2) << "across";
                }
            }
        }
    }
}

} // namespace
