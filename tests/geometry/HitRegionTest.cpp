/*
 * Exercises HitRegion the way callers use it: a region is created as a rectangle, ellipse or
 * polygon or from an SVG file, placed by a transform, then asked for hits, bounds, collisions, ray
 * crossings or a combination with another region. The shape is kept in its own coordinates and the
 * transform places it separately. Raycasts need an outline besides, which the Create functions
 * prepare and a combined region gets from Simplify. Misuse shows a message and gives a neutral
 * result, so several tests capture messages and compare their texts and counts.
 */
#include "engine/geometry/HitRegion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "engine/core/GameEngine.h"
#include "engine/platform/FileGuard.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/geometry/Geometry.h"
#include "tests/support/MessageCapture.h"

namespace {

const std::wstring kNotCreated = L"HitRegion object is being used but no Create() function has been called!";
const std::wstring kNoOutline = L"You must call Simplify before Raycast";

// Counts exact matches only, so a count of 0 can also mean that the wording has changed.
int CountText(const testing_support::MessageCapture& capture, const std::wstring& text) {
    int n = 0;
    for (const auto& m : capture.Messages()) n += m.text == text ? 1 : 0;
    return n;
}

// A tolerance of 0.0 asks for equal values, and a NaN fails at any tolerance because no comparison
// with it holds.
void ExpectRect(const RECT2& r, double left, double top, double right, double bottom, double tolerance = 1e-9) {
    EXPECT_NEAR(r.left, left, tolerance);
    EXPECT_NEAR(r.top, top, tolerance);
    EXPECT_NEAR(r.right, right, tolerance);
    EXPECT_NEAR(r.bottom, bottom, tolerance);
}

std::unique_ptr<HitRegion> Rect(double l, double t, double r, double b) {
    auto region = std::make_unique<HitRegion>();
    region->CreateRect(l, t, r, b);
    return region;
}

// Drawing tells regions apart by their stamp: every operation that changes the placed shape gives a
// new version, the tests and queries keep it, and each region has an identity of its own.
TEST(HitRegionStamp, EveryChangeOfThePlacedShapeGivesANewVersion) {
    struct Step {
        const char* name;
        bool changes;
        std::function<void(HitRegion&)> run;
    };
    const DOUBLE2 triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    // The steps run in turn on one region, so a Create step comes first: the later ones need a
    // shape to place, simplify or query.
    const Step steps[] = {
        {"CreateRect", true, [](HitRegion& r) { r.CreateRect(0, 0, 10, 10); }},
        {"CreateEllipse", true, [](HitRegion& r) { r.CreateEllipse(5, 5, 5, 5); }},
        {"CreatePolygon", true, [&](HitRegion& r) { r.CreatePolygon(triangle, 3, true); }},
        {"SetTransform", true, [](HitRegion& r) { r.SetTransform(MATRIX3X2::CreateRotationMatrix(0.5)); }},
        {"SetPos", true, [](HitRegion& r) { r.SetPos(3, 4); }},
        {"SetPos of a point", true, [](HitRegion& r) { r.SetPos(DOUBLE2(5, 6)); }},
        {"Move", true, [](HitRegion& r) { r.Move(1, 0); }},
        {"Simplify", true, [](HitRegion& r) { r.Simplify(1, 1.0); }},
        {"HitTest", false, [](HitRegion& r) { r.HitTest(5, 5); }},
        {"GetBounds", false, [](HitRegion& r) { r.GetBounds(); }},
        {"CollisionTest", false, [](HitRegion& r) { r.CollisionTest(RECT2(0, 0, 4, 4)); }},
        {"Raycast", false,
         [](HitRegion& r) {
             HIT hits[2];
             r.Raycast(DOUBLE2(-5, 5), DOUBLE2(20, 0), hits, 2, 0);
         }},
    };
    HitRegion region;
    HitRegion other;
    other.CreateRect(0, 0, 6, 6);
    EXPECT_TRUE(region.GetStamp().IsKnown());
    EXPECT_NE(region.GetStamp().identity, other.GetStamp().identity);
    for (const Step& step : steps) {
        // Taken as a copy before the step. The identity is checked to stay the same, so a
        // difference found by != must come from the version.
        const platform::ContentStamp before = region.GetStamp();
        step.run(region);
        EXPECT_EQ(region.GetStamp().identity, before.identity) << step.name;
        EXPECT_EQ(region.GetStamp() != before, step.changes) << step.name;
    }
    // Union returns a new region that the caller owns, hence the unique_ptr.
    const std::unique_ptr<HitRegion> combined(region.Union(&other));
    ASSERT_TRUE(combined);
    EXPECT_NE(combined->GetStamp().identity, region.GetStamp().identity);
}

TEST(HitRegionPlacement, SetPosMovesTestsAndBounds) {
    auto region = Rect(0, 0, 10, 10);
    region->SetPos(100, 0);
    EXPECT_TRUE(region->HitTest(105, 5));
    EXPECT_FALSE(region->HitTest(5, 5));
    ExpectRect(region->GetBounds(), 100, 0, 110, 10);
}

TEST(HitRegionPlacement, RecreationKeepsThePosition) {
    HitRegion region;
    region.CreateRect(0, 0, 10, 10);
    region.SetPos(100, 50);
    // The ellipse is centred on its own origin, which the kept position puts at (100, 50), so it
    // spans 90 to 110 and 40 to 60.
    region.CreateEllipse(0, 0, 10, 10);
    EXPECT_TRUE(region.HitTest(100, 50));
    EXPECT_TRUE(region.HitTest(109, 50));
    EXPECT_FALSE(region.HitTest(0, 0));
    ExpectRect(region.GetBounds(), 90, 40, 110, 60, 0.05);
}

TEST(HitRegionPlacement, SetPosDropsRotationAndMoveKeepsIt) {
    auto region = Rect(0, 0, 20, 10);
    const double quarter = std::acos(-1.0) / 2;
    region->SetTransform(MATRIX3X2::CreateRotationMatrix(quarter));
    region->Move(100, 0);
    // Rotated a quarter turn, (0..20, 0..10) covers (-10..0, 0..20); then moved right by 100.
    ExpectRect(region->GetBounds(), 90, 0, 100, 20, 1e-4);
    // SetPos is absolute and replaces the whole transform with a translation: the box is 20 by 10
    // again and starts at 100, not at 200.
    region->SetPos(100, 0);
    ExpectRect(region->GetBounds(), 100, 0, 120, 10);
}

TEST(HitRegionPlacement, SetPosRoundsToSinglePrecision) {
    auto region = Rect(0, 0, 1, 1);
    region->SetPos(0.1, 0.1);
    EXPECT_EQ(region->GetTransform().orig.x, static_cast<double>(0.1f));
    EXPECT_NE(region->GetTransform().orig.x, 0.1);
    region->Move(0.1, 0);
    // Move rounds its argument too: the sum is about 0.20000000298, where adding the double 0.1
    // would give about 0.20000000149.
    EXPECT_EQ(region->GetTransform().orig.x, static_cast<double>(0.1f) + static_cast<double>(0.1f));
}

TEST(HitRegionUseBeforeCreate, EachOperationShowsTheMessageAndGivesANeutralResult) {
    testing_support::MessageCapture capture;
    HitRegion region;
    HitRegion other;
    other.CreateRect(0, 0, 10, 10);
    region.SetPos(5, 5);
    // One SetPos shows the message twice, whereas SetTransform in the next test shows it once.
    EXPECT_EQ(CountText(capture, kNotCreated), 2);
    EXPECT_EQ(region.GetTransformedGeometry(), nullptr);
    capture.Clear();
    EXPECT_FALSE(region.HitTest(5, 5));
    ExpectRect(region.GetBounds(), 0, 0, 0, 0);
    EXPECT_FALSE(region.HitTest(&other));
    ExpectRect(region.CollisionTest(&other), 0, 0, 0, 0);
    EXPECT_EQ(region.Union(&other), nullptr);
    // An uncreated region is refused as the argument too, with the same message.
    EXPECT_EQ(other.Union(&region), nullptr);
    // One message from each of the six calls since Clear.
    EXPECT_EQ(CountText(capture, kNotCreated), 6);
    HIT hits[4];
    EXPECT_EQ(region.Raycast({0, 0}, {10, 10}, hits, 4, 0), 0);
    // Raycast reports the lack of an outline, not the lack of a shape.
    EXPECT_EQ(CountText(capture, kNoOutline), 1);
    EXPECT_FALSE(other.HitTest(nullptr));
}

TEST(HitRegionUseBeforeCreate, StoredTransformAppliesOnCreation) {
    testing_support::MessageCapture capture;
    HitRegion region;
    region.SetTransform(MATRIX3X2::CreateTranslationMatrix(50, 0));
    EXPECT_EQ(CountText(capture, kNotCreated), 1);
    // The shape lands at 50 to 60 without a second SetTransform, and the one message counted below
    // dates from before the creation.
    region.CreateRect(0, 0, 10, 10);
    EXPECT_TRUE(region.HitTest(55, 5));
    EXPECT_EQ(capture.Count(), 1u);
}

TEST(HitRegionCreate, MissingFileLeavesNoShape) {
    testing_support::MessageCapture capture;
    auto region = Rect(0, 0, 10, 10);
    // A failed load also takes away the rectangle that was there: afterwards the geometry is null
    // and the outline is gone as well. The load failure is reported before the missing shape.
    EXPECT_FALSE(region->Create("no/such/file.svg"));
    const auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, L"Failed to load geometry from file no/such/file.svg");
    EXPECT_EQ(messages[1].text, kNotCreated);
    EXPECT_EQ(region->GetTransformedGeometry(), nullptr);
    HIT hit;
    EXPECT_EQ(region->Raycast({-5, 5}, {20, 0}, &hit, 1, 0), 0);
    EXPECT_EQ(CountText(capture, kNoOutline), 1);
}

// A path file that is not a regular file fails like a missing one, at once and with its cause: a
// directory once threw out of the reader, /dev/zero grew without end and a FIFO waited forever.
TEST(HitRegionCreate, APathThatIsNotARegularFileFailsWithItsCause) {
    // The process id keeps simultaneous runs out of each other's folder. The folder is emptied
    // first because mkfifo fails if its file already exists.
    const std::string folder = testing::TempDir() + "zumvo-hit-files-" + std::to_string(getpid()) + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "dir.svg");
    ASSERT_EQ(mkfifo((folder + "fifo.svg").c_str(), 0600), 0);
    std::ofstream(folder + "big.svg") << "<path d=\"M 0 0 L 1 0 L 0 1 Z\"/>";
    // Lengthens the file to one byte over the limit without writing that much content. It starts
    // with a complete path element, so the size is what must stop it.
    std::filesystem::resize_file(folder + "big.svg", platform::FileGuard::kMaxGeometry + 1);
    const struct {
        std::string path;
        std::string cause;
    } cases[] = {
        {folder + "dir.svg", "not a regular file (a directory)"},
        {folder + "fifo.svg", "not a regular file (a FIFO)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {folder + "big.svg", "too large: " + std::to_string(platform::FileGuard::kMaxGeometry + 1) +
                                 " bytes, and an SVG file may have at most 64 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing_support::MessageCapture capture;
        HitRegion region;
        // The captured message names only the file; the cause goes to stderr. gtest allows one
        // stderr capture at a time, so each round must fetch its own before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(region.Create(String(c.path.c_str())));
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_GE(capture.Count(), 1u);
        EXPECT_EQ(capture.Messages()[0].text, L"Failed to load geometry from file " + platform::FromUtf8(c.path));
        EXPECT_NE(errors.find("  cause: " + c.path + ": " + c.cause + "\n"), std::string::npos) << errors;
        EXPECT_EQ(region.GetTransformedGeometry(), nullptr);
    }
    std::filesystem::remove_all(folder);
}

TEST(HitRegionCreate, PolygonWithoutPointsEndsTheProgram) {
    // The block runs in a child process, so the exit with status 255 does not end the test
    // program.
    EXPECT_EXIT(
        {
            HitRegion region;
            region.CreatePolygon(nullptr, 0, true);
        },
        testing::ExitedWithCode(255), "");
}

TEST(HitRegionCreate, OpenPolygonHasNoClosingSegment) {
    const DOUBLE2 points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    HitRegion open, closed;
    open.CreatePolygon(points, 4, false);
    closed.CreatePolygon(points, 4, true);
    HIT hits[4];
    EXPECT_EQ(open.Raycast({-5, 5}, {20, 0}, hits, 4, 0), 1);
    EXPECT_EQ(closed.Raycast({-5, 5}, {20, 0}, hits, 4, 0), 2);
    HitRegion single;
    // One point is accepted as a polygon but leaves nothing to cross: the ray along y = 0 runs
    // straight through (0, 0) and still has no hit.
    EXPECT_TRUE(single.CreatePolygon(points, 1, true));
    EXPECT_EQ(single.Raycast({-5, 0}, {20, 0}, hits, 4, 0), 0);
}

TEST(HitRegionRaycast, WorkedExampleInThePlane) {
    auto region = Rect(0, 0, 10, 10);
    HIT hits[10];
    ASSERT_EQ(region->Raycast({-5, 5}, {20, 0}, hits, 10, 0), 2);
    EXPECT_DOUBLE_EQ(hits[0].lambda, 0.25);
    EXPECT_EQ(hits[0].point, DOUBLE2(0, 5));
    EXPECT_DOUBLE_EQ(hits[1].lambda, 0.75);
    EXPECT_EQ(hits[1].point, DOUBLE2(10, 5));
    ASSERT_EQ(region->Raycast({-5, 5}, {20, 0}, hits, 1, 0), 1);
    EXPECT_EQ(hits[0].point, DOUBLE2(0, 5));
}

TEST(HitRegionRaycast, TransformAppliesToPointsAndNormals) {
    auto region = Rect(0, 0, 10, 10);
    // The left matrix applies first: x = 10 becomes 10 * 2 + 100 = 120, where the other order
    // would give 220. The ray starts at 90 and is 40 long, so the edges at 100 and 120 lie at 0.25
    // and 0.75. The normal goes through the scaling and is not normalised again, so (1, 0) comes
    // back with length 2; a caller that needs unit length must normalise it.
    region->SetTransform(MATRIX3X2::CreateScalingMatrix(2, 1) * MATRIX3X2::CreateTranslationMatrix(100, 0));
    HIT hits[10];
    ASSERT_EQ(region->Raycast({90, 5}, {40, 0}, hits, 10, 0), 2);
    EXPECT_DOUBLE_EQ(hits[0].lambda, 0.25);
    EXPECT_EQ(hits[0].point, DOUBLE2(100, 5));
    EXPECT_EQ(hits[1].point, DOUBLE2(120, 5));
    EXPECT_DOUBLE_EQ(hits[0].normal.Length(), 2.0);
}

TEST(HitRegionSimplify, EllipseOutlineIsQuadraticCurvesAndLinesOnlyOnRequest) {
    HitRegion region;
    region.CreateEllipse(0, 0, 50, 50);
    HIT hits[10];
    // Creation alone leaves an outline that can be cast against. Simplify(1, 0.25) then replaces
    // it with straight lines that keep closer to the circle, whose true x at y = 0.5 is -49.9975.
    ASSERT_EQ(region.Raycast({-100, 0.5}, {200, 0}, hits, 10, 0), 2);
    // Curves within the 5.0 tolerance of the circle.
    EXPECT_NEAR(hits[0].point.x, -50, 5.0);
    region.Simplify(1, 0.25);
    ASSERT_EQ(region.Raycast({-100, 0.5}, {200, 0}, hits, 10, 0), 2);
    EXPECT_NEAR(hits[0].point.x, -50, 0.25);
    EXPECT_TRUE(region.HitTest(0, 0));
}

TEST(HitRegionTests, RegionAgainstRegion) {
    auto big = Rect(0, 0, 100, 100);
    auto inside = Rect(10, 10, 20, 20);
    auto apart = Rect(200, 0, 210, 10);
    auto touching = Rect(100, 0, 110, 10);
    EXPECT_TRUE(big->HitTest(inside.get()));
    // Containment counts in both directions although no edges cross, and so does sharing just the
    // edge x = 100, as checked below.
    EXPECT_TRUE(inside->HitTest(big.get()));
    EXPECT_FALSE(big->HitTest(apart.get()));
    EXPECT_TRUE(big->HitTest(touching.get()));
    ExpectRect(big->CollisionTest(apart.get()), 0, 0, 0, 0);
    auto crossing = Rect(90, 50, 150, 60);
    ExpectRect(big->CollisionTest(crossing.get()), 90, 50, 100, 60);
}

TEST(HitRegionCollisionTest, RectangleByRayCasts) {
    auto region = Rect(0, 0, 100, 100);
    ExpectRect(region->CollisionTest(RECT2(10, 10, 20, 20)), 10, 10, 20, 20);
    auto small = Rect(40, 40, 60, 60);
    // No corner of the rectangle is inside the small square and no edge meets it, so there is
    // nothing to bound and the result is zeros, although the square lies within the rectangle.
    ExpectRect(small->CollisionTest(RECT2(0, 0, 100, 100)), 0, 0, 0, 0);
    // A triangle whose tip pokes into the rectangle: only the edge crossings count.
    const DOUBLE2 triangle[] = {{0, -10}, {20, -10}, {10, 10}};
    HitRegion tip;
    tip.CreatePolygon(triangle, 3, true);
    // The triangle's sides cross y = 0 at x = 5 and x = 15. The tip at (10, 10) is no crossing, so
    // the result has no height.
    ExpectRect(tip.CollisionTest(RECT2(0, 0, 20, 20)), 5, 0, 15, 0);
}

TEST(HitRegionCombine, UsesThisRegionsUntransformedShape) {
    auto first = Rect(0, 0, 10, 10);
    first->SetPos(50, 0);
    auto second = Rect(0, 0, 5, 10);
    second->SetPos(50, 0);
    std::unique_ptr<HitRegion> result(first->Exclude(second.get()));
    ASSERT_NE(result, nullptr);
    // The other region counts where it is placed, at 50 to 55, and takes nothing away from 0 to
    // 10. Had this region's position counted too, 55 to 60 would be left.
    ExpectRect(result->GetBounds(), 0, 0, 10, 10);
    EXPECT_EQ(result->GetTransform(), MATRIX3X2::CreateIdentityMatrix());
}

TEST(HitRegionCombine, FourModesByArea) {
    auto a = Rect(0, 0, 10, 10);
    auto b = Rect(5, 0, 15, 10);
    struct Case {
        int mode;
        double left, right;
        // Probed at (7.5, 5), inside both rectangles: this tells union from xor, whose bounds are
        // both 0 to 15.
        bool hitAt7;
    };
    // The last row passes 9, which is none of the four modes, and gets the result of exclude.
    const Case cases[] = {{0, 0, 15, true}, {1, 0, 5, false}, {2, 5, 10, true}, {3, 0, 15, false}, {9, 0, 5, false}};
    for (const Case& c : cases) {
        std::unique_ptr<HitRegion> r(a->Combine(b.get(), c.mode));
        ASSERT_NE(r, nullptr);
        const RECT2 bounds = r->GetBounds();
        EXPECT_DOUBLE_EQ(bounds.left, c.left) << c.mode;
        EXPECT_DOUBLE_EQ(bounds.right, c.right) << c.mode;
        EXPECT_EQ(r->HitTest(7.5, 5), c.hitAt7) << c.mode;
    }
}

// Each named mode is its integer and gives what its operation gives.
TEST(HitRegionCombine, NamedModesAreTheIntegersAndTheirOperations) {
    auto a = Rect(0, 0, 10, 10);
    auto b = Rect(5, 0, 15, 10);
    using Operation = HitRegion* (HitRegion::*)(const HitRegion*) const;
    const struct {
        int mode;
        int number;
        Operation operation;
    } cases[] = {{HitRegion::kCombineUnion, 0, &HitRegion::Union},
                 {HitRegion::kCombineExclude, 1, &HitRegion::Exclude},
                 {HitRegion::kCombineIntersect, 2, &HitRegion::Intersect},
                 {HitRegion::kCombineXor, 3, &HitRegion::Xor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.mode, c.number);
        std::unique_ptr<HitRegion> named(a->Combine(b.get(), c.mode));
        std::unique_ptr<HitRegion> operated(((*a).*c.operation)(b.get()));
        ASSERT_NE(named, nullptr);
        ASSERT_NE(operated, nullptr);
        const RECT2 x = named->GetBounds(), y = operated->GetBounds();
        EXPECT_DOUBLE_EQ(x.left, y.left);
        EXPECT_DOUBLE_EQ(x.right, y.right);
        // The probes lie in a alone, in both, and in b alone, which together tell the four
        // operations apart where bounds could not.
        for (const double probe : {2.5, 7.5, 12.5}) EXPECT_EQ(named->HitTest(probe, 5), operated->HitTest(probe, 5));
    }
}

TEST(HitRegionCombine, ResultHasNoOutlineUntilSimplify) {
    testing_support::MessageCapture capture;
    auto a = Rect(0, 0, 10, 10);
    auto b = Rect(20, 0, 30, 10);
    std::unique_ptr<HitRegion> both(a->Union(b.get()));
    HIT hits[10];
    EXPECT_EQ(both->Raycast({-5, 5}, {40, 0}, hits, 10, 0), 0);
    EXPECT_EQ(CountText(capture, kNoOutline), 1);
    both->Simplify(2, 5.0);
    // The ray now crosses both squares of the union, at x = 0, 10, 20 and 30.
    EXPECT_EQ(both->Raycast({-5, 5}, {40, 0}, hits, 10, 0), 4);
}

// Coordinates that are not numbers, infinite, or immense make an empty shape, never NaN results.
TEST(HitRegionHostileCoordinates, CreationGivesAnEmptyShape) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<bool(HitRegion&)> create;
    };
    const DOUBLE2 nanPolygon[] = {{0, 0}, {10, nan}, {0, 10}};
    const DOUBLE2 farPolygon[] = {{0, 0}, {1e13, 0}, {0, 10}};
    // A coordinate of 1e13 already empties the shape, while 1e11 in the next test is kept, so the
    // limit lies between them. In the 3e38 row each value fits in a float, but centre plus radius,
    // 6e38, does not.
    const Case cases[] = {
        {"rect NaN", [&](HitRegion& r) { return r.CreateRect(0, 0, nan, 10); }},
        {"rect inf", [&](HitRegion& r) { return r.CreateRect(-inf, 0, 10, 10); }},
        {"rect 1e308", [&](HitRegion& r) { return r.CreateRect(0, 0, 1e308, 1e308); }},
        {"rect 1e13", [&](HitRegion& r) { return r.CreateRect(0, 0, 10, 1e13); }},
        {"ellipse NaN centre", [&](HitRegion& r) { return r.CreateEllipse(nan, 0, 10, 10); }},
        {"ellipse inf radius", [&](HitRegion& r) { return r.CreateEllipse(0, 0, inf, 10); }},
        {"ellipse 1e308", [&](HitRegion& r) { return r.CreateEllipse(1e308, 1e308, 1e308, 1e308); }},
        {"ellipse 3e38", [&](HitRegion& r) { return r.CreateEllipse(3e38, 0, 3e38, 10); }},
        {"polygon NaN", [&](HitRegion& r) { return r.CreatePolygon(nanPolygon, 3, true); }},
        {"polygon 1e13", [&](HitRegion& r) { return r.CreatePolygon(farPolygon, 3, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::MessageCapture capture;
        HitRegion region;
        region.CreateRect(0, 0, 10, 10); // the hostile shape replaces a good one
        // Creation still returns true: an empty shape is a shape, so the queries below show no
        // message, unlike those on an uncreated region.
        EXPECT_TRUE(c.create(region));
        ExpectRect(region.GetBounds(), 0, 0, 0, 0, 0.0);
        EXPECT_FALSE(region.HitTest(0, 0));
        EXPECT_FALSE(region.HitTest(5, 5));
        HIT hits[4];
        EXPECT_EQ(region.Raycast({-5, 5}, {20, 0}, hits, 4, 0), 0);
        ExpectRect(region.CollisionTest(RECT2{-1, -1, 20, 20}), 0, 0, 0, 0, 0.0);
        EXPECT_EQ(capture.Count(), 0u);
    }
}

TEST(HitRegionHostileCoordinates, LargeButFiniteShapesStay) {
    HitRegion region;
    region.CreateRect(-1e11, -1e11, 1e11, 1e11);
    // Neighbouring floats near 1e11 are 8192 apart, so 1e5 allows about twelve steps.
    ExpectRect(region.GetBounds(), -1e11, -1e11, 1e11, 1e11, 1e5); // single-precision corners
    EXPECT_TRUE(region.HitTest(0, 0));
}

TEST(HitRegionHostileCoordinates, NonFiniteTransformPlacesTheShapeNowhere) {
    auto region = Rect(0, 0, 10, 10);
    const double inf = std::numeric_limits<double>::infinity();
    for (const MATRIX3X2& m : {MATRIX3X2::CreateScalingMatrix(inf), MATRIX3X2::CreateTranslationMatrix(inf, 0),
                               MATRIX3X2::CreateScalingMatrix(std::numeric_limits<double>::quiet_NaN())}) {
        region->SetTransform(m);
        const RECT2 b = region->GetBounds();
        EXPECT_FALSE(std::isnan(b.left) || std::isnan(b.top) || std::isnan(b.right) || std::isnan(b.bottom));
        ExpectRect(b, 0, 0, 0, 0, 0.0);
        HIT hits[4];
        // The number of hits is left open for such a transform; what is returned must merely not
        // be NaN.
        const int n = region->Raycast({-5, 5}, {20, 0}, hits, 4, 0);
        for (int i = 0; i < n; ++i) EXPECT_FALSE(std::isnan(hits[i].point.x) || std::isnan(hits[i].lambda));
    }
}

TEST(HitRegionThreads, ConstTestsMayRunOnTwoThreadsAtOnce) {
    // The first queries of a fresh region build its shared caches, so both threads race for them.
    HitRegion circle, square;
    circle.CreateEllipse(0, 0, 10, 10);
    // The square's corner (5, 5) is about 7.07 from the circle's centre, within its radius, so the
    // region test in the loop must be true in every round.
    square.CreateRect(5, 5, 20, 20);
    // Each thread writes its own slot and both are read after join, so the counters need no lock.
    int agreed[2] = {0, 0};
    auto work = [&](int slot) {
        for (int i = 0; i < 200; ++i) {
            // Odd rounds ask at the centre, even ones at x = 15, outside. A round adds 1 only if
            // the point test and the region test are both right, so 200 means no wrong answer.
            const bool inside = circle.HitTest(i % 2 ? 0.0 : 15.0, 0.0);
            agreed[slot] += inside == (i % 2 == 1) && circle.HitTest(&square) ? 1 : 0;
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    EXPECT_EQ(agreed[0], 200);
    EXPECT_EQ(agreed[1], 200);
}

} // namespace
