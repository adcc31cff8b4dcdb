// Laid-out text is kept between frames for real: a counter of HarfBuzz shaping calls shows that text
// drawn again is not shaped again, and a renderer that keeps its layouts draws the same pixels as a
// fresh one under every transform.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {
// Counts shaping in the whole process and is never reset, so tests compare two readings, as
// ShapedIn does.
std::atomic<long> shapingCalls{0};
}

// Pango shapes every run of text through this HarfBuzz entry point; the program's own definition
// comes first in symbol lookup, counts the call and hands it on.
extern "C" void hb_shape(void* font, void* buffer, const void* features, unsigned int count) {
    using Shape = void (*)(void*, void*, const void*, unsigned int);
    // RTLD_NEXT looks past this definition to the library's own; calling hb_shape by name here
    // would recurse without end. The static keeps the lookup to one.
    static const auto next = reinterpret_cast<Shape>(dlsym(RTLD_NEXT, "hb_shape"));
    ++shapingCalls;
    next(font, buffer, features, count);
}

namespace {

using platform::Canvas;
using platform::Matrix3x2F;
using platform::SolidBrush;
using platform::TextFormat;
using platform::TextRenderer;

// Draws the same forty labels with whichever renderer a test passes in, on one shared canvas.
// ShapedIn wraps Frame to count the shaping it caused, and Pixels copies out what the last Frame
// left.
class TextLayoutReuse : public ::testing::Test {
protected:
    void SetUp() override {
        factory = platform::TextFactory::Create();
        ASSERT_NE(factory, nullptr);
        format = factory->CreateTextFormat(L"DejaVu Sans", 16);
        format->SetTextAlignment(platform::TextAlignment::Center);
        canvas = Canvas::Create(320, 240);
        ASSERT_TRUE(format && canvas);
    }
    // One frame of labels, every box moved by `shift`, under the transform.
    void Frame(TextRenderer& renderer, const Matrix3x2F& transform, float shift) {
        renderer.BeginFrame();
        canvas->BeginDraw();
        // Wipes the frame before, so that Pixels depends on this frame alone.
        canvas->Clear({1, 1, 1, 1});
        canvas->SetTransform(transform);
        for (int i = 0; i < kLabels; ++i) {
            // Four columns 75 apart and ten rows 20 apart: label 39 is in column 3, row 9, at 225,
            // 180 before the shift, so its box ends at 295, 200, inside the 320 by 240 canvas.
            const float left = static_cast<float>(i % 4) * 75 + shift;
            const float top = static_cast<float>(i / 4) * 20 + shift;
            // The number makes each text different, so no label can share another's layout within
            // a frame.
            renderer.DrawText(*canvas, L"Label " + std::to_wstring(i), *format, left, top, left + 70, top + 20, brush);
        }
        canvas->EndDraw();
    }
    long ShapedIn(TextRenderer& renderer, const Matrix3x2F& transform, float shift) {
        const long before = shapingCalls;
        Frame(renderer, transform, shift);
        return shapingCalls - before;
    }
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < canvas->GetHeight(); ++y)
            for (int x = 0; x < canvas->GetWidth(); ++x) pixels.push_back(canvas->GetPixel(x, y));
        return pixels;
    }

    static constexpr int kLabels = 40;
    std::unique_ptr<platform::TextFactory> factory;
    std::unique_ptr<TextFormat> format;
    std::unique_ptr<Canvas> canvas;
    SolidBrush brush{{0.1f, 0.2f, 0.5f, 1}};
};

TEST_F(TextLayoutReuse, TextDrawnAgainIsNotShapedAgainUnlessTheScaleOrTurnChanges) {
    const auto renderer = factory->CreateRenderer();
    const Matrix3x2F identity{1, 0, 0, 1, 0, 0};
    // At least, not exactly, forty: one label may take more than one shaping call. The zeros that
    // follow rely on this frame having been drawn first by the same renderer.
    EXPECT_GE(ShapedIn(*renderer, identity, 0), kLabels) << "the first frame lays every label out";
    EXPECT_EQ(ShapedIn(*renderer, identity, 0), 0) << "the same frame again";
    EXPECT_EQ(ShapedIn(*renderer, identity, 3.5f), 0) << "boxes moved";
    EXPECT_EQ(ShapedIn(*renderer, {1, 0, 0, 1, 7, 9}, 0), 0) << "a translation";
    const Matrix3x2F scaled{1.5f, 0, 0, 1.5f, 0, 0};
    EXPECT_GE(ShapedIn(*renderer, scaled, 0), kLabels) << "fonts at another scale";
    EXPECT_EQ(ShapedIn(*renderer, scaled, 0), 0) << "and kept at that scale";
}

TEST_F(TextLayoutReuse, KeptLayoutsDrawTheSamePixelsAsAFreshRendererUnderEveryTransform) {
    const auto kept = factory->CreateRenderer();
    // The order matters, as `kept` carries layouts from frame to frame. The fifth transform is a
    // pure turn, since 0.96² + 0.28² = 1, and the seventh stretches x while it squeezes y. The
    // identity comes back after both, where a layout wrongly kept from them would show.
    const struct {
        Matrix3x2F transform;
        float shift;
    } frames[] = {
        {{1, 0, 0, 1, 0, 0}, 0},
        {{1, 0, 0, 1, 0, 0}, 0.3f},
        {{1, 0, 0, 1, 12.25f, 5}, 0},
        {{1.25f, 0, 0, 1.25f, 0, 0}, 0},
        {{0.96f, 0.28f, -0.28f, 0.96f, 30, -10}, 1},
        {{1, 0, 0, 1, 0, 0}, 2},
        {{2, 0, 0, 0.5f, -40, 60}, 0},
        {{1, 0, 0, 1, 0, 0}, 0},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        Frame(*kept, frames[i].transform, frames[i].shift);
        // Copied before the fresh renderer draws, because its Frame clears the same canvas.
        const auto withKept = Pixels();
        const auto fresh = factory->CreateRenderer();
        Frame(*fresh, frames[i].transform, frames[i].shift);
        ASSERT_TRUE(withKept == Pixels()) << "frame " << i;
    }
}

} // namespace
