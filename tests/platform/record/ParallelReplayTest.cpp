// A frame replayed in bands on several threads gives exactly the pixels of a replay on one thread:
// random frames of shapes (antialiased and not), text, pictures, clips and transforms, compared pixel
// for pixel for several band counts.
#include "engine/platform/record/ParallelReplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/record/PaintRecord.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {

using platform::AntialiasMode;
using platform::Canvas;
using platform::ColorF;
using platform::Matrix3x2F;
using platform::PaintRecord;
using platform::PixelRect;
using platform::SolidBrush;

// The test compares canvases of this size, so the numbers used in the frames below (shape
// positions, the plain rectangle) are chosen relative to it.
constexpr int kWidth = 300;
constexpr int kHeight = 211; // not a multiple of any band count

// The remainder runs from 0 to 9999, so the result starts at 0 and stays below the range: with
// range 60, a remainder of 2500 gives 15.
float Random(std::mt19937& random, float range) { return static_cast<float>(random() % 10000) / 10000 * range; }

// One random frame: a clear (or none), then calls of every kind, each with its own state.
void RandomFrame(std::mt19937& random, PaintRecord& record, const platform::TextFormat& format,
                 const std::vector<std::uint32_t>& picture, bool clearFirst) {
    record.Begin();
    if (clearFirst) record.Clear({0.95f, 0.93f, 0.9f, 1});
    for (int i = 0; i < 300; ++i) {
        // Half of the shapes sit on whole pixels, from -20 to 319 across and -20 to 230 down, so
        // some start outside the canvas and are cut by its edge. The others start inside it at
        // fractions of a pixel, where antialiased edges cover pixels partly.
        const bool whole = random() % 2 == 0;
        const float x = whole ? static_cast<float>(random() % (kWidth + 40)) - 20 : Random(random, kWidth);
        const float y = whole ? static_cast<float>(random() % (kHeight + 40)) - 20 : Random(random, kHeight);
        const float w = 3 + Random(random, 60);
        const float h = 3 + Random(random, 60);
        // About a third of the brushes are half transparent. Their result depends on what lies
        // beneath, so calls replayed in the wrong order show up as different pixels.
        const SolidBrush brush(
            ColorF{Random(random, 1), Random(random, 1), Random(random, 1), random() % 3 == 0 ? 0.5f : 1.0f});
        record.SetAntialiasMode(random() % 3 == 0 ? AntialiasMode::Aliased : AntialiasMode::PerPrimitive);
        // 0.96 and 0.28 are the cosine and sine of one angle (0.9216 + 0.0784 = 1), so this turns
        // shapes by about 16 degrees without scaling them, then shifts them. The identity is set
        // explicitly otherwise, so that a turn does not carry over to the next call.
        record.SetTransform(random() % 6 == 0 ? Matrix3x2F{0.96f, 0.28f, -0.28f, 0.96f, 40, -20}
                                              : Matrix3x2F{1, 0, 0, 1, 0, 0});
        // The choice is kept in a variable because the push here and the pop after the switch must
        // agree; a clip left open would cut the shapes that follow. The clip reaches 50 to the
        // right of x while w can be almost 63, so wide shapes really lose a part.
        const bool clipped = random() % 10 == 0;
        if (clipped) record.PushClip(x - 10, y - 10, x + 50, y + 30);
        switch (random() % 7) {
        case 0:
            record.DrawEllipse({x, y}, w / 2, h / 2, brush, random() % 2 ? 1.0f : 2.5f);
            break;
        case 1:
            record.FillRoundedRectangle(x, y, x + w, y + h, 5, 5, brush);
            break;
        case 2:
            record.DrawLine({x, y}, {x + w, y + h}, brush, 1.5f);
            break;
        case 3:
            record.DrawText(L"Label " + std::to_wstring(random() % 50), format, x, y, x + 90, y + 24, brush);
            break;
        case 4:
            // 64 is the length of a picture row in bytes: 16 pixels of 4 bytes. The caller's
            // vector must stay alive and unchanged until the record has been replayed.
            record.DrawImage({picture.data(), 16, 16, 64}, x, y, x + 16, y + 16, random() % 4 ? 1.0f : 0.6f,
                             platform::InterpolationMode::Linear, 0, 0, 16, 16);
            break;
        case 5:
            record.FillEllipse({x, y}, w / 2, h / 2, brush);
            break;
        default:
            record.DrawRoundedRectangle(x, y, x + w, y + h, 4, 7, brush, 1.0f);
            break;
        }
        if (clipped) record.PopClip();
    }
}

// Pixels are copied row by row, so pixel (x, y) lands at y * width + x, and two canvases can be
// compared with a single ==.
std::vector<std::uint32_t> Pixels(Canvas& canvas) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x) pixels.push_back(canvas.GetPixel(x, y));
    return pixels;
}

TEST(ParallelReplay, BandsDrawExactlyWhatOneThreadDraws) {
    const auto factory = platform::TextFactory::Create();
    const auto renderer = factory->CreateRenderer();
    const auto format = factory->CreateTextFormat(L"DejaVu Sans", 15);
    format->SetTextAlignment(platform::TextAlignment::Center);
    std::vector<std::uint32_t> picture(16 * 16);
    // Every third pixel is fully zero, the rest have 0xC0 as their top byte. The mask keeps the
    // three lower bytes at 0xA0 or less, so none exceeds the top one: for i = 100 the product
    // 0x64C92C is masked to 0x208020, giving 0xC0208020.
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = (i % 3 == 0) ? 0 : 0xC0000000u | (i * 0x010203u & 0x00A0A0A0u);
    // A fixed seed repeats the same frames on each run, so a failure can be reproduced. The
    // generator is shared by the whole loop, which gives each band count different frames.
    std::mt19937 random(17);
    PaintRecord record(kWidth, kHeight);
    // This canvas lives through all band counts while the banded one is new for each. The clear
    // that opens frame 0 is what brings the two to the same starting pixels.
    auto single = Canvas::Create(kWidth, kHeight);
    single->UseTextRenderer(renderer.get());
    for (const int threads : {2, 3, 4, 7}) {
        auto banded = Canvas::Create(kWidth, kHeight);
        const auto parallel = platform::ParallelReplay::Create(kWidth, kHeight, threads);
        ASSERT_NE(parallel, nullptr);
        EXPECT_EQ(parallel->Bands(), threads);
        for (int frame = 0; frame < 3; ++frame) { // later frames draw from what the bands kept
            // The last frame draws over the one before and what was drawn since without the bands, which
            // must show through in every band.
            RandomFrame(random, record, *format, picture, frame != 2);
            if (frame == 2)
                for (Canvas* canvas : {single.get(), banded.get()}) {
                    canvas->BeginDraw();
                    // The rectangle spans rows 20 to 190 of 211, so even with seven bands of about
                    // 30 rows it reaches into the first and the last.
                    canvas->FillRectangle(10, 20, 290, 190, SolidBrush({0.2f, 0.7f, 0.3f, 0.5f}));
                    canvas->EndDraw();
                }
            single->BeginDraw();
            renderer->BeginFrame();
            // The rectangle covers the whole canvas, which makes this the reference result that
            // the bands have to match.
            platform::Replay(record, PixelRect{0, 0, kWidth, kHeight}, *single);
            single->EndDraw();
            banded->BeginDraw();
            parallel->Replay(record, *banded);
            banded->EndDraw();
            // Comparing inside ASSERT_TRUE keeps a failure from printing pixel values; the thread
            // count and frame say where it happened. It stops at the first difference because
            // frame 2 builds on the pixels before it.
            ASSERT_TRUE(Pixels(*single) == Pixels(*banded)) << threads << " threads, frame " << frame;
        }
    }
}

TEST(ParallelReplay, OneThreadMakesNoBandsAndLightFramesAreNotHeavy) {
    // One thread is answered with a null pointer, so a caller has to check the result before
    // replaying through it.
    EXPECT_EQ(platform::ParallelReplay::Create(64, 64, 1), nullptr);
    PaintRecord record(64, 64);
    record.Begin();
    record.Clear({1, 1, 1, 1});
    EXPECT_FALSE(platform::ParallelReplay::IsHeavy(record));
    const auto factory = platform::TextFactory::Create();
    const auto format = factory->CreateTextFormat(L"DejaVu Sans", 12);
    for (int i = 0; i < 5000; ++i) record.DrawText(L"Text", *format, 0, 0, 40, 20, SolidBrush({0, 0, 0, 1}));
    EXPECT_FALSE(platform::ParallelReplay::IsHeavy(record)) << "text alone does not gain from bands";
    // Begin is not called again, so these fills join the 5000 texts already in the record. The
    // same record turns from light to heavy through the shapes alone.
    for (int i = 0; i < 5000; ++i) record.FillRectangle(0, 0, 8, 8, SolidBrush({0, 0, 0, 1}));
    EXPECT_TRUE(platform::ParallelReplay::IsHeavy(record));
}

} // namespace
