/*
 * Paints bitmaps and hit regions into an offscreen window and checks pixels on and just past their
 * edges. MakePicture writes a small PNG, a Bitmap loads it, Paint runs a lambda as the paint pass,
 * and Pixel reads the result once the pass is over. A new pass starts on a white window with the
 * identity matrix, so a check for white means that nothing was drawn there. Draw calls belong
 * inside Paint; outside it they return false.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/geometry/HitRegion.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/SolidBrush.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/MessageCapture.h"

namespace {

using testing_support::OffscreenEngine;

// Pixels are 0xAARRGGBB, so opaque colours begin with FF.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

int Red(std::uint32_t pixel) { return (pixel >> 16) & 0xFF; }

// A 64 x 32 PNG: a red 16 x 16 square at the top left, black elsewhere with a blue right column.
std::string MakePicture() {
    // One file per process: CTest runs each test case as a process of its own, side by side.
    const std::string path = ::testing::TempDir() + "drawing-test-picture-" + std::to_string(::getpid()) + ".png";
    // The canvas is not cleared: pixels outside the two rectangles stay opaque black, which the
    // checks against kBlack rely on.
    auto canvas = platform::Canvas::Create(64, 32);
    canvas->BeginDraw();
    canvas->FillRectangle(0, 0, 16, 16, platform::SolidBrush({1, 0, 0, 1}));
    canvas->FillRectangle(63, 0, 64, 32, platform::SolidBrush({0, 0, 1, 1}));
    canvas->EndDraw();
    EXPECT_TRUE(canvas->WritePng(path));
    return path;
}

class PictureDrawingTest : public ::testing::Test {
protected:
    // Must stay declared before engine, whose initialiser reads screen.engine.
    OffscreenEngine screen{300, 200};
    GameEngine* engine = screen.engine;
};

TEST_F(PictureDrawingTest, BitmapsDrawUnscaledWholeOrInPart) {
    Bitmap bitmap{String(MakePicture().c_str())};
    ASSERT_TRUE(bitmap.IsLoaded());
    bool whole = false, part = false;
    screen.Paint([&] { whole = engine->DrawBitmap(&bitmap, 10, 20); });
    EXPECT_TRUE(whole);
    // Placed at (10, 20), the 64 x 32 picture covers x 10 to 73 and y 20 to 51; pixel (40, 40)
    // shows its pixel (30, 20), which is black.
    EXPECT_EQ(screen.Pixel(10, 20), 0xFFFF0000u);
    EXPECT_EQ(screen.Pixel(40, 40), kBlack);
    EXPECT_EQ(screen.Pixel(73, 51), 0xFF0000FFu) << "the last pixel";
    EXPECT_EQ(screen.Pixel(74, 30), kWhite);
    EXPECT_EQ(screen.Pixel(30, 52), kWhite);
    EXPECT_EQ(screen.Pixel(9, 20), kWhite);

    screen.Paint([&] { part = engine->DrawBitmap(&bitmap, 10, 20, 0, 0, 16, 16); });
    EXPECT_TRUE(part);
    EXPECT_EQ(screen.Pixel(25, 35), 0xFFFF0000u);
    // In the whole picture this pixel was black, so white shows that the part stops after 16
    // columns.
    EXPECT_EQ(screen.Pixel(26, 20), kWhite);
    EXPECT_EQ(screen.Pixel(10, 36), kWhite);

    // This part is the bottom right corner: (115, 115) shows picture pixel (48 + 15, 16 + 15) =
    // (63, 31), in the blue column.
    screen.Paint([&] { engine->DrawBitmap(&bitmap, DOUBLE2(100, 100), RECT2(48, 16, 64, 32)); });
    EXPECT_EQ(screen.Pixel(100, 100), kBlack);
    EXPECT_EQ(screen.Pixel(115, 115), 0xFF0000FFu);
    EXPECT_EQ(screen.Pixel(116, 100), kWhite);
}

TEST_F(PictureDrawingTest, OpacityBlendsAndTheMatrixEnlargesSmoothlyOrInBlocks) {
    Bitmap bitmap{String(MakePicture().c_str())};
    bitmap.SetOpacity(0.5);
    screen.Paint([&] { engine->DrawBitmap(&bitmap); });
    EXPECT_NEAR(Red(screen.Pixel(40, 20)), 128, 1) << "black at half opacity";
    // The enlargement checks below use the same bitmap and need it opaque.
    bitmap.SetOpacity(1.0);

    const auto paintEnlarged = [&] {
        screen.Paint([&] {
            engine->SetWorldMatrix(MATRIX3X2::CreateScalingMatrix(8));
            // The 8 x 8 part starts at picture pixel (12, 12) and is enlarged to 64 x 64. The red
            // square ends at picture x 16, so its edge lands on screen x (16 - 12) * 8 = 32.
            engine->DrawBitmap(&bitmap, 0, 0, 12, 12, 20, 20);
        });
    };
    paintEnlarged(); // linear by default
    const int smooth = Red(screen.Pixel(32, 20));
    EXPECT_GT(smooth, 20);
    EXPECT_LT(smooth, 235) << "the red-black edge blends";
    engine->UseNearestNeighborInterpolation();
    paintEnlarged();
    EXPECT_EQ(screen.Pixel(31, 20), 0xFFFF0000u);
    EXPECT_EQ(screen.Pixel(32, 20), kBlack);
    engine->UseLinearInterpolation();
}

TEST_F(PictureDrawingTest, ABitmapThatIsNotLoadedDrawsNothing) {
    testing_support::MessageCapture capture;
    Bitmap missing(4242); // no such resource
    EXPECT_FALSE(missing.IsLoaded());
    // Starts as true so that the false checked below has to come from DrawBitmap.
    bool result = true;
    screen.Paint([&] { result = engine->DrawBitmap(&missing, 0, 0); });
    EXPECT_FALSE(result);
    EXPECT_EQ(screen.Pixel(0, 0), kWhite);
}

TEST_F(PictureDrawingTest, RegionsFillWhereTheirTransformPutsThem) {
    HitRegion region;
    region.CreateRect(0, 0, 10, 10);
    region.SetPos(100, 0);
    bool filled = false;
    screen.Paint([&] { filled = engine->FillHitRegion(&region); });
    EXPECT_TRUE(filled);
    EXPECT_EQ(screen.Pixel(100, 0), kBlack);
    EXPECT_EQ(screen.Pixel(109, 9), kBlack);
    EXPECT_EQ(screen.Pixel(110, 5), kWhite);
    EXPECT_EQ(screen.Pixel(99, 5), kWhite);
    EXPECT_EQ(screen.Pixel(105, 10), kWhite);

    HitRegion ring;
    // Centre (200, 100) with radii 40 and 30, so the outline crosses y 100 at x 240.
    ring.CreateEllipse(200, 100, 40, 30);
    screen.Paint([&] {
        engine->EnableAntialiasing(true);
        engine->DrawHitRegion(&ring);
    });
    // Smooth edges leave a gray here rather than pure black, hence a limit instead of an exact
    // colour.
    EXPECT_LT(Red(screen.Pixel(240, 100)), 200) << "on the outline";
    EXPECT_EQ(screen.Pixel(200, 100), kWhite) << "an outline is not filled";
    EXPECT_EQ(screen.Pixel(245, 100), kWhite);
}

TEST_F(PictureDrawingTest, RegionDrawingPutsTheStoredWorldMatrixBackInForce) {
    HitRegion region;
    region.CreateRect(0, 0, 10, 10);
    engine->SetWorldMatrix(MATRIX3X2::CreateTranslationMatrix(100, 50));
    screen.Paint([&] {
        engine->FillRect(0, 0, 10, 10); // identity at the start of the pass
        engine->FillHitRegion(&region); // drawn untranslated, then the translation is in force
        engine->FillRect(20, 20, 30, 30);
    });
    EXPECT_EQ(screen.Pixel(5, 5), kBlack);
    // The last rectangle moves by (100, 50) to (120, 70)-(130, 80), so its middle is at (125, 75)
    // and its unmoved place stays white.
    EXPECT_EQ(screen.Pixel(125, 75), kBlack);
    EXPECT_EQ(screen.Pixel(25, 25), kWhite);
    engine->SetWorldMatrix(MATRIX3X2::CreateIdentityMatrix());
}

TEST_F(PictureDrawingTest, ARegionNeverCreatedDrawsNothing) {
    testing_support::MessageCapture capture;
    HitRegion empty;
    bool drawn = true, filled = true;
    screen.Paint([&] {
        drawn = engine->DrawHitRegion(&empty);
        filled = engine->FillHitRegion(&empty);
    });
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(filled);
    // A fresh capture, so that the count covers just the two calls below, one message each.
    testing_support::MessageCapture refusals;
    EXPECT_FALSE(engine->FillHitRegion(&empty));
    EXPECT_FALSE(engine->DrawBitmap(static_cast<const Bitmap*>(nullptr)));
    EXPECT_EQ(refusals.Count(), 2u) << "outside the pass the guard refuses first";
}

} // namespace
