// DrawSprite draws exactly what the same picture drawn under the equivalent world matrix draws, takes
// the plain copy when nothing is turned, scaled or tinted, and multiplies every channel by its tint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/SolidBrush.h"
#include "engine/platform/record/FrameRecorder.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/TestImages.h"

namespace {

using testing_support::OffscreenEngine;

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// A 24 x 16 picture that looks different turned, flipped either way or cut: four coloured quarters, a
// half-transparent stripe and a transparent corner.
std::string MakeAsymmetricPicture(const testing_support::TestImageFolder& folder) {
    auto canvas = platform::Canvas::Create(24, 16);
    canvas->BeginDraw();
    // Starts fully transparent; the green quarter ends at x 22, so columns 22 and 23 of the top
    // half stay that way and form the transparent corner.
    canvas->Clear({0, 0, 0, 0});
    canvas->FillRectangle(0, 0, 12, 8, platform::SolidBrush({1, 0, 0, 1}));
    canvas->FillRectangle(12, 0, 22, 8, platform::SolidBrush({0, 1, 0, 1}));
    canvas->FillRectangle(0, 8, 12, 16, platform::SolidBrush({0, 0, 1, 1}));
    canvas->FillRectangle(12, 8, 24, 16, platform::SolidBrush({1, 1, 0, 1}));
    // Off centre, at x 3 and 4 through both left quarters, so that a flip or a half turn moves it.
    canvas->FillRectangle(3, 0, 5, 16, platform::SolidBrush({1, 1, 1, 0.5f}));
    canvas->EndDraw();
    const std::string path = (folder.Path() / "sprite.png").string();
    EXPECT_TRUE(canvas->WritePng(path));
    return path;
}

// Copies the window row by row: pixel (x, y) is at index y * kWidth + x, and the copy outlives the
// next pass.
std::vector<std::uint32_t> Pixels(const OffscreenEngine& screen) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(screen.Pixel(x, y));
    return pixels;
}

// Counts the positions where two copies differ. It walks the length of a, so b must be at least as
// long; copies made by Pixels have the same size.
int Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

// The members are initialised in the order declared, and that order matters: the picture's file is
// written into folder, and engine comes from screen. Painted turns one pass into a copy of the
// window, so tests compare whole pictures instead of chosen points.
class SpriteDrawingTest : public ::testing::Test {
protected:
    testing_support::TestImageFolder folder;
    OffscreenEngine screen{kWidth, kHeight};
    GameEngine* engine = screen.engine;
    Bitmap picture{String(MakeAsymmetricPicture(folder).c_str())};

    std::vector<std::uint32_t> Painted(const std::function<void()>& paint) {
        screen.Paint([&] {
            // Covers the whole window with 0xFF1E2832, so a sprite's transparent pixels and
            // blended edges meet the same background in each picture compared.
            engine->FillWindow(30, 40, 50);
            paint();
        });
        return Pixels(screen);
    }
};

// One way of placing the sprite. Fields of SpriteDraw that a case leaves out keep their defaults,
// and nearest chooses between block-like and linear sampling.
struct PlacementCase {
    const char* name;
    DOUBLE2 position;
    SpriteDraw how;
    bool nearest;
};

TEST_F(SpriteDrawingTest, ATurnedScaledFlippedSpriteMatchesThePictureDrawnThroughTheWorldMatrix) {
    const PlacementCase cases[] = {
        {"turned a quarter about its centre", {60, 45}, {.origin = {12, 8}, .angle = std::numbers::pi / 2}, false},
        {"turned a little about a corner", {40, 30}, {.angle = 0.3}, false},
        {"turned against the clock", {50, 50}, {.origin = {3, 5}, .angle = -0.8}, true},
        {"scaled up", {10, 10}, {.scale = {2.5, 1.5}}, true},
        {"scaled down smoothly", {10.5, 20.25}, {.origin = {6, 4}, .scale = {0.5, 0.75}}, false},
        {"flipped left to right", {60, 40}, {.origin = {12, 8}, .scale = {-1, 1}}, true},
        {"flipped upside down", {60, 40}, {.origin = {12, 8}, .scale = {1, -1}}, false},
        {"flipped both ways and turned", {60, 40}, {.origin = {10, 2}, .angle = 2.0, .scale = {-2, -1}}, false},
        {"a part, turned about its own centre",
         {70, 30},
         {.source = {12, 0, 24, 16}, .origin = {6, 8}, .angle = 1.0, .scale = {2, 2}},
         true},
        {"at a fraction of a pixel, a part", {20.5, 30.5}, {.source = {2, 2, 14, 10}, .angle = 0.01}, false},
    };
    // Each case runs under two world matrices. The second shrinks and then moves: position (60,
    // 45) becomes (60 * 0.8 + 7, 45 * 0.8 - 3) = (55, 33).
    const MATRIX3X2 worlds[] = {MATRIX3X2::CreateIdentityMatrix(),
                                MATRIX3X2::CreateScalingMatrix(0.8) * MATRIX3X2::CreateTranslationMatrix(7, -3)};
    for (const MATRIX3X2& world : worlds) {
        for (const PlacementCase& c : cases) {
            if (c.nearest) {
                engine->UseNearestNeighborInterpolation();
            } else {
                engine->UseLinearInterpolation();
            }
            const std::vector<std::uint32_t> sprite = Painted([&] {
                engine->SetWorldMatrix(world);
                EXPECT_TRUE(engine->DrawSprite(&picture, c.position, c.how)) << c.name;
                // The stored world matrix is in force again: this square lands where it says.
                engine->SetWorldMatrix(MATRIX3X2::CreateIdentityMatrix());
                // The same 2 x 2 square is drawn in both pictures, so it adds a difference only if
                // DrawSprite leaves the wrong matrix in force.
                engine->SetColor(COLOR(255, 0, 255, 255));
                engine->FillRect(0, 0, 2, 2);
            });
            // An empty source rectangle stands for the whole picture in DrawSprite. The DrawBitmap
            // call below takes explicit bounds, so the full 24 x 16 is filled in here.
            const RECT2 source = c.how.source.right > c.how.source.left ? c.how.source : RECT2(0, 0, 24, 16);
            const std::vector<std::uint32_t> matrix = Painted([&] {
                // The leftmost factor acts first: the origin moves to (0, 0), so that scaling and
                // turning happen about it, then the result moves to the position and the world
                // matrix comes last. In the first case the picture's corner (0, 0) goes to (-12,
                // -8), turns to (8, -12) and lands at (68, 33), the top right of the turned
                // sprite.
                engine->SetWorldMatrix(MATRIX3X2::CreateTranslationMatrix(-c.how.origin) *
                                       MATRIX3X2::CreateScalingMatrix(c.how.scale) *
                                       MATRIX3X2::CreateRotationMatrix(c.how.angle) *
                                       MATRIX3X2::CreateTranslationMatrix(c.position) * world);
                engine->DrawBitmap(&picture, DOUBLE2(0, 0), source);
                engine->SetWorldMatrix(MATRIX3X2::CreateIdentityMatrix());
                engine->SetColor(COLOR(255, 0, 255, 255));
                engine->FillRect(0, 0, 2, 2);
            });
            EXPECT_EQ(Differences(sprite, matrix), 0) << c.name;
            const std::vector<std::uint32_t> background = Painted([] {});
            // Guards against two pictures that match because both are empty. The square accounts
            // for just 4 pixels, while the smallest sprite, 24 x 16 scaled by (0.5, 0.75) under
            // the 0.8 world, still covers about 9.6 x 9.6, or 92.
            EXPECT_GT(Differences(sprite, background), 40) << c.name << ": the sprite shows";
        }
    }
}

// Like PlacementCase, with the bitmap's own opacity added, which applies on top of the alpha in
// the tint.
struct CairoCase {
    const char* name;
    DOUBLE2 position;
    SpriteDraw how;
    bool nearest;
    double opacity;
};

// The canvas draws most turned, scaled and flipped sprites itself: each placement gives exactly the
// pixels Cairo gives for it (the canvas's shortcuts off), with aliased and with smooth edges.
TEST_F(SpriteDrawingTest, EveryPlacementDrawsThePixelsCairoDraws) {
    const double pi = std::numbers::pi;
    // The first case has no turn or scale; its tint alpha of 250 keeps it off the plain copy,
    // which is for untinted sprites. The last one, 48 x 32 after scaling and centred on (115, 85),
    // reaches past the right and bottom edges of the 120 x 90 window.
    const CairoCase cases[] = {
        {"no turn, between pixels", {30.25, 20.75}, {.tint = COLOR(255, 255, 255, 250)}, false, 1},
        {"a hair's turn", {60, 45}, {.origin = {12, 8}, .angle = 0.001}, false, 1},
        {"a small turn", {60.5, 45.25}, {.origin = {12, 8}, .angle = 0.05}, true, 1},
        {"a quarter turn", {60, 45}, {.origin = {12, 8}, .angle = pi / 2}, false, 1},
        {"a half turn", {60, 45}, {.origin = {12, 8}, .angle = pi}, true, 1},
        {"thirty degrees, scaled 1.5, tinted",
         {60, 45},
         {.origin = {12, 8}, .angle = pi / 6, .scale = {1.5, 1.5}, .tint = COLOR(255, 128, 64, 230)},
         false,
         1},
        {"against the clock about a corner", {40, 50}, {.angle = -pi / 6}, false, 1},
        {"scaled by half", {60.3, 45.6}, {.origin = {12, 8}, .scale = {0.5, 0.5}}, false, 1},
        {"scaled three times", {60, 45}, {.origin = {12, 8}, .scale = {3, 3}}, true, 1},
        {"flipped both ways", {60, 45}, {.origin = {12, 8}, .scale = {-1, -1}}, false, 1},
        {"flipped and scaled 1.5, turned", {60, 45}, {.origin = {12, 8}, .angle = 2.0, .scale = {-1.5, 1.5}}, false, 1},
        {"a part, turned", {60, 45}, {.source = {12, 0, 24, 16}, .origin = {6, 8}, .angle = 1.0}, false, 1},
        {"half transparent", {60, 45}, {.origin = {12, 8}, .angle = 0.4}, false, 0.5},
        {"partly off the window", {115, 85}, {.origin = {12, 8}, .angle = 0.4, .scale = {2, 2}}, false, 1},
    };
    // One copy serves all the cases, because the plain fill does not depend on the sampling, the
    // edges or the opacity set below.
    const std::vector<std::uint32_t> background = Painted([] {});
    for (const bool smooth : {false, true}) {
        engine->EnableAntialiasing(smooth);
        for (const CairoCase& c : cases) {
            if (c.nearest) {
                engine->UseNearestNeighborInterpolation();
            } else {
                engine->UseLinearInterpolation();
            }
            picture.SetOpacity(c.opacity);
            const auto draw = [&] { EXPECT_TRUE(engine->DrawSprite(&picture, c.position, c.how)) << c.name; };
            const std::vector<std::uint32_t> own = Painted(draw);
            // Both pictures come from the same lambda with the same settings, so the shortcuts are
            // the one thing that differs. They go back on before the next case, or its first
            // picture would be drawn by Cairo too and the comparison would prove nothing.
            engine->GetRenderTarget()->EnableShortcuts(false);
            const std::vector<std::uint32_t> cairo = Painted(draw);
            engine->GetRenderTarget()->EnableShortcuts(true);
            // No tolerance: a single channel off by one in one pixel counts as a difference.
            EXPECT_EQ(Differences(own, cairo), 0) << c.name << (smooth ? ", smooth edges" : "");
            EXPECT_GT(Differences(own, background), 40) << c.name << ": the sprite shows";
        }
    }
    picture.SetOpacity(1);
    engine->EnableAntialiasing(false);
}

// Clockwise on the screen: a quarter turn about the top-left corner puts the picture's top row
// (red, then green) down the left side of the position.
TEST_F(SpriteDrawingTest, APositiveAngleTurnsClockwiseOnTheScreen) {
    // Nearest sampling keeps the colours unblended, so exact values can be compared.
    engine->UseNearestNeighborInterpolation();
    Painted([&] { engine->DrawSprite(&picture, DOUBLE2(50, 20), {.angle = std::numbers::pi / 2}); });
    // The turn takes picture point (x, y) to (50 - y, 20 + x). The middle of this pixel, (46.5,
    // 21.5), comes from (1.5, 3.5) in the red quarter, left of the stripe; (46.5, 38.5) comes from
    // (18.5, 3.5) in the green one.
    EXPECT_EQ(screen.Pixel(46, 21), 0xFFFF0000u); // red, just below the position, left of it
    EXPECT_EQ(screen.Pixel(46, 38), 0xFF00FF00u); // green further down
    // This would need a picture y of -1.5, above the top row, so the background shows.
    EXPECT_EQ(screen.Pixel(51, 25), 0xFF1E2832u); // nothing right of the position
}

TEST_F(SpriteDrawingTest, TheDefaultsDrawAsDrawBitmapAndTheFastCopyStaysForPlainWholePixelDraws) {
    // A whole-pixel position, one between pixels, and one that cuts the picture off at the left
    // and top edges of the window.
    for (const DOUBLE2 position : {DOUBLE2(10, 20), DOUBLE2(10.5, 20.25), DOUBLE2(-5, -3)}) {
        const auto sprite = Painted([&] { EXPECT_TRUE(engine->DrawSprite(&picture, position, SpriteDraw{})); });
        const auto bitmap = Painted([&] { engine->DrawBitmap(&picture, position); });
        EXPECT_EQ(Differences(sprite, bitmap), 0) << position.x << ", " << position.y;
    }
    // An origin only moves it; a part draws as the part does.
    const auto moved = Painted([&] { engine->DrawSprite(&picture, DOUBLE2(30, 30), {.origin = {12, 8}}); });
    // The origin (12, 8) lands on (30, 30), so the top left corner is at (30 - 12, 30 - 8) = (18,
    // 22).
    const auto placed = Painted([&] { engine->DrawBitmap(&picture, 18, 22); });
    EXPECT_EQ(Differences(moved, placed), 0);
    // The bottom right quarter. With the default origin, its own corner lands on the position, not
    // the corner of the whole picture.
    const auto part = Painted([&] { engine->DrawSprite(&picture, DOUBLE2(5, 6), {.source = {12, 8, 24, 16}}); });
    const auto bitmapPart = Painted([&] { engine->DrawBitmap(&picture, 5, 6, 12, 8, 24, 16); });
    EXPECT_EQ(Differences(part, bitmapPart), 0);
}

// A tint and an opacity with the colour they must give over white, for the upright and the turned
// sprite alike.
struct TintCase {
    const char* name;
    COLOR tint;
    double opacity;
    std::uint32_t expected; // on the white window, over the picture's opaque white
};

// The picture is opaque white, so each drawn pixel is the tint composited over the window's white
// with the tint's alpha times the opacity.
TEST_F(SpriteDrawingTest, TheTintMultipliesEveryChannelAlphaIncludedAndTheOpacityStillApplies) {
    const Bitmap white(String(folder.Make("white.png", "-size 8x8 xc:white", "PNG32").c_str()));
    const Bitmap gray(String(folder.Make("gray.png", "-size 8x8 xc:'rgba(200,100,50,0.5)'", "PNG32").c_str()));
    // The colour left over white is tint * a + 255 * (1 - a), where a is the tint's alpha times
    // the opacity. For black at alpha 128 and opacity 0.5, a is about 0.25, which leaves 255 *
    // 0.75 = 191, or BF in each channel.
    const TintCase cases[] = {
        {"white changes nothing", COLOR(255, 255, 255, 255), 1.0, 0xFFFFFFFFu},
        {"red", COLOR(255, 0, 0, 255), 1.0, 0xFFFF0000u},
        {"a dark teal", COLOR(0, 128, 64, 255), 1.0, 0xFF008040u},
        {"half transparent black", COLOR(0, 0, 0, 128), 1.0, 0xFF7F7F7Fu},
        {"transparent", COLOR(255, 0, 0, 0), 1.0, 0xFFFFFFFFu},
        {"blue at half opacity", COLOR(0, 0, 255, 255), 0.5, 0xFF7F7FFFu},
        {"half transparent black at half opacity", COLOR(0, 0, 0, 128), 0.5, 0xFFBFBFBFu},
    };
    for (const TintCase& c : cases) {
        const_cast<Bitmap&>(white).SetOpacity(c.opacity);
        screen.Paint([&] {
            engine->FillWindow(255, 255, 255);
            // Covers x and y 10 to 17, so (13, 13) lies inside it and (20, 10) just beside it.
            engine->DrawSprite(&white, DOUBLE2(10, 10), {.tint = c.tint});
            // The same turned: the tint goes with the picture.
            engine->DrawSprite(&white, DOUBLE2(60, 40),
                               {.origin = {4, 4}, .angle = 0.7, .scale = {3, 3}, .tint = c.tint});
        });
        EXPECT_TRUE(testing_support::PixelNear(screen.Pixel(13, 13), c.expected, 2))
            << c.name << std::hex << ": " << screen.Pixel(13, 13);
        // The origin (4, 4) is the middle of the 8 x 8 picture and lands on (60, 40), so this
        // pixel is well inside the enlarged sprite and free of edge blending.
        EXPECT_TRUE(testing_support::PixelNear(screen.Pixel(60, 40), c.expected, 2))
            << c.name << " turned" << std::hex << ": " << screen.Pixel(60, 40);
        EXPECT_EQ(screen.Pixel(20, 10), 0xFFFFFFFFu) << c.name << ": nothing beside it";
    }
    // A half-transparent pixel: (200, 100, 50) at alpha 0.5, tinted (255, 128, 0, 255) -> (200, 50, 0)
    // at alpha 0.5, over white.
    screen.Paint([&] {
        engine->FillWindow(255, 255, 255);
        engine->DrawSprite(&gray, DOUBLE2(0, 0), {.tint = COLOR(255, 128, 0, 255)});
    });
    // Half of (200, 50, 0) plus half of white is about (228, 153, 128); the allowance of 2 per
    // channel takes up the rounding in the steps between.
    EXPECT_TRUE(testing_support::PixelNear(screen.Pixel(3, 3), 0xFFE49A7Fu, 2)) << std::hex << screen.Pixel(3, 3);
    // The same half-transparent pixel tinted (255, 0, 0, 128): (200, 0, 0) at a quarter alpha.
    screen.Paint([&] {
        engine->FillWindow(255, 255, 255);
        engine->DrawSprite(&gray, DOUBLE2(0, 0), {.tint = COLOR(255, 0, 0, 128)});
    });
    // The alphas multiply to 0.5 * 128 / 255, about 0.25. Red is 200 * 0.25 + 255 * 0.75 = 241, or
    // F1, and the other channels keep 191, or BF.
    EXPECT_TRUE(testing_support::PixelNear(screen.Pixel(3, 3), 0xFFF1BFBFu, 2)) << std::hex << screen.Pixel(3, 3);
}

TEST_F(SpriteDrawingTest, ASpriteRedrawsOnlyWhenItChangesAndDrawsNothingWithoutAPictureOrOutsidePaint) {
    const SpriteDraw turned{.origin = {12, 8}, .angle = 0.5, .tint = COLOR(255, 200, 200, 255)};
    // The first pass is what the second is compared with; the damage read after the second is the
    // difference between the two.
    Painted([&] { engine->DrawSprite(&picture, DOUBLE2(60, 45), turned); });
    Painted([&] { engine->DrawSprite(&picture, DOUBLE2(60, 45), turned); });
    EXPECT_TRUE(engine->GetFrameRecorder()->Damage().Rects().empty()) << "the same sprite twice";
    SpriteDraw tinted = turned;
    // Position, angle and origin stay the same, so the tint alone has to count as a change.
    tinted.tint = COLOR(200, 255, 200, 255);
    Painted([&] { engine->DrawSprite(&picture, DOUBLE2(60, 45), tinted); });
    const auto& damage = engine->GetFrameRecorder()->Damage().Rects();
    ASSERT_FALSE(damage.empty()) << "a new tint";
    // The damage covers the turned sprite's box (about 60 +- 14, 45 +- 14), not the whole window.
    int area = 0;
    // Adds up the rectangles. The sprite turned by 0.5 fills a box of about 28.7 x 25.5, some 730
    // pixels, which lies between the limits of 400 and 5400.
    for (const auto& r : damage) area += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_GE(area, 20 * 20);
    EXPECT_LT(area, kWidth * kHeight / 2);

    // The picture and the settings are the ones that drew above, so only the missing pass can make
    // this return false.
    EXPECT_FALSE(engine->DrawSprite(&picture, DOUBLE2(0, 0), turned)) << "outside GamePaint";
    // Here the pass is open, so the null picture itself is the reason for the refusal.
    screen.Paint([&] { EXPECT_FALSE(engine->DrawSprite(nullptr, DOUBLE2(0, 0), turned)); });
}

} // namespace
