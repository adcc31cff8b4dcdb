// The paint cycle's door: frames presented as their damage, and an uncovered window given the kept
// picture again, whole, without a frame being drawn.
#include "engine/platform/record/PaintCycle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/platform/PresentTarget.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/DrawingTarget.h"
#include "engine/platform/canvas/SolidBrush.h"

namespace {

using platform::PaintCycle;

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Keeps what reached the screen: the pixels of every whole present and the rectangles of the others.
class ScreenProbe : public platform::PresentTarget {
public:
    bool Present(const std::uint32_t* argbPixels, int stride) override {
        ++wholePresents;
        // The stride is in bytes at 4 per pixel, so the copy holds stride / 4 pixels a row,
        // including any padding at the row's end.
        shown.assign(argbPixels, argbPixels + static_cast<std::size_t>(stride / 4) * kHeight);
        return alive;
    }
    bool PresentRects(const std::uint32_t*, int, std::span<const RECT> rects) override {
        ++partPresents;
        lastRects = static_cast<int>(rects.size());
        return alive;
    }
    int wholePresents = 0;
    int partPresents = 0;
    int lastRects = 0;
    // Set to false to play a lost target: the presents are still counted, but they report failure.
    bool alive = true;
    std::vector<std::uint32_t> shown;
};

class PaintCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        cycle = PaintCycle::Create();
        ASSERT_TRUE(cycle);
        ASSERT_TRUE(cycle->CreateSurfaces(kWidth, kHeight, false));
    }
    // One frame with a red square at x.
    bool Frame(float x) {
        platform::DrawingTarget* target = cycle->BeginFrame();
        // An ASSERT would need a function returning void, so the null case is reported here and
        // guarded by hand below.
        EXPECT_NE(target, nullptr);
        if (target != nullptr) target->FillRectangle(x, 5, x + 10, 15, platform::SolidBrush({1, 0, 0, 1}));
        return cycle->EndFrame(&screen);
    }
    std::unique_ptr<PaintCycle> cycle;
    ScreenProbe screen;
};

TEST_F(PaintCycleTest, AnExposureBeforeAnyPictureShowsNothing) {
    cycle->Exposed(screen);
    EXPECT_EQ(screen.wholePresents, 0);
}

TEST_F(PaintCycleTest, AnExposurePresentsTheKeptPictureWholeWithoutAFrame) {
    ASSERT_TRUE(Frame(5));
    ASSERT_TRUE(Frame(7)); // only the square's neighbourhood changes
    // The first frame has no earlier picture to compare with and goes out whole; the second goes
    // out as rectangles.
    ASSERT_EQ(screen.wholePresents, 1);
    ASSERT_EQ(screen.partPresents, 1);
    // Emptied so that the size and pixel checks below can only be met by what Exposed presents.
    screen.shown.clear();
    cycle->Exposed(screen);
    EXPECT_EQ(screen.wholePresents, 2);
    EXPECT_EQ(screen.partPresents, 1);
    const platform::Canvas& canvas = *cycle->GetCanvas();
    ASSERT_EQ(screen.shown.size(), static_cast<std::size_t>(canvas.GetStride() / 4) * kHeight);
    // Index of row 10, column 8. The last square spans x 7 to 17 and y 5 to 15, so the pixel is
    // inside it.
    EXPECT_EQ(screen.shown[static_cast<std::size_t>(canvas.GetStride() / 4) * 10 + 8], canvas.GetPixel(8, 10));
    EXPECT_EQ(canvas.GetPixel(8, 10), 0xFFFF0000u) << "the square of the last frame";
}

TEST_F(PaintCycleTest, ALostTargetIsReportedOnceAndNothingIsShownAfterIt) {
    ASSERT_TRUE(Frame(5));
    screen.alive = false;
    EXPECT_FALSE(Frame(9)) << "the first frame that finds the target lost";
    EXPECT_TRUE(cycle->IsLost());
    // Counted after the failing frame, whose own present did reach the probe; from here on the sum
    // must stand still.
    const int presents = screen.wholePresents + screen.partPresents;
    EXPECT_TRUE(Frame(11)) << "reported once";
    cycle->Exposed(screen);
    EXPECT_EQ(screen.wholePresents + screen.partPresents, presents);
    EXPECT_FALSE(cycle->IsPictureShown());
}

TEST_F(PaintCycleTest, AnInvalidatedCycleDrawsAndPresentsTheNextFrameWhole) {
    ASSERT_TRUE(Frame(5));
    ASSERT_TRUE(Frame(5));
    EXPECT_EQ(screen.wholePresents, 1);
    // Holds both when PresentRects is not called and when it is called with an empty list.
    EXPECT_EQ(screen.lastRects, 0) << "an unchanged frame presents nothing new";
    cycle->Invalidate();
    // The square has not moved, so without Invalidate this frame would present nothing new, like
    // the second one.
    ASSERT_TRUE(Frame(5));
    EXPECT_EQ(screen.wholePresents, 2);
}

} // namespace
