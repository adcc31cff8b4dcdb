// Heavy frames drawn by the engine on several threads give the pixels of the same frames on one:
// a game of many moving sprites, shapes and labels, run with ZUMVO_THREADS=1 and then with more
// threads, compared frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/drawing/Font.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/SolidBrush.h"
#include "tests/drawing/OffscreenEngine.h"

namespace {

using testing_support::OffscreenEngine;

// Each run builds a fresh engine under a given ZUMVO_THREADS value, paints four crowded frames and
// reads every pixel back from the canvas. The random numbers are seeded from the frame number
// alone, so all runs request the same drawing, and the single-threaded run serves as the reference
// for the others.
constexpr int kWidth = 320;
constexpr int kHeight = 203;
constexpr int kFrames = 4;

std::string MakeSprite() {
    const std::string path = ::testing::TempDir() + "parallel-frames-sprite.png";
    auto canvas = platform::Canvas::Create(20, 20);
    canvas->BeginDraw();
    canvas->Clear({0, 0, 0, 0});
    canvas->SetAntialiasMode(platform::AntialiasMode::PerPrimitive);
    canvas->FillEllipse({10, 10}, 9.5f, 9.5f, platform::SolidBrush({0.1f, 0.5f, 0.3f, 1}));
    canvas->EndDraw();
    EXPECT_TRUE(canvas->WritePng(path));
    return path;
}

// The frames of one run, drawn with the given thread count.
std::vector<std::vector<std::uint32_t>> DrawFrames(const char* threads) {
    // Set before the engine is created and removed after it is gone, so the count holds for the
    // engine's whole life.
    setenv("ZUMVO_THREADS", threads, 1);
    std::vector<std::vector<std::uint32_t>> frames;
    {
        OffscreenEngine screen(kWidth, kHeight);
        GameEngine* engine = screen.engine;
        // Sprite and font are declared after the screen, so they are destroyed while the engine
        // still exists.
        Bitmap sprite{String(MakeSprite().c_str())};
        Font font(String("DejaVu Sans"), 13.0f);
        for (int frame = 0; frame < kFrames; ++frame) {
            // Frames 0 and 1 use seed 0, frames 2 and 3 seed 1. A pair shares its items, but only
            // its even frame is antialiased.
            std::mt19937 random(static_cast<unsigned>(frame / 2)); // two frames alike, then others
            screen.Paint([&] {
                engine->FillWindow(245, 240, 230);
                engine->EnableAntialiasing(frame % 2 == 0);
                engine->SetFont(&font);
                for (int i = 0; i < 3000; ++i) {
                    // Gives -15 to 334 for a width of 320, so some items are cut by the left or
                    // right edge.
                    const int x = static_cast<int>(random() % (kWidth + 30)) - 15;
                    const int y = static_cast<int>(random() % (kHeight + 30)) - 15;
                    const int size = 4 + static_cast<int>(random() % 30);
                    engine->SetColor(COLOR(static_cast<unsigned char>(random()), static_cast<unsigned char>(random()),
                                           static_cast<unsigned char>(random()), random() % 3 ? 255 : 120));
                    switch (random() % 5) {
                    case 0:
                        engine->DrawBitmap(&sprite, x, y);
                        break;
                    case 1:
                        // The fractions put the sprite between whole pixels, unlike the case
                        // above.
                        engine->DrawBitmap(&sprite, DOUBLE2(x + 0.4, y + 0.7));
                        break;
                    case 2:
                        engine->DrawEllipse(x, y, size / 2, size / 3);
                        break;
                    case 3:
                        engine->FillRoundedRect(x, y, x + size, y + size / 2, 4, 4);
                        break;
                    default:
                        engine->DrawString(String("Item ") + static_cast<int>(random() % 40), x, y, x + 70, y + 18);
                        break;
                    }
                }
                // Takes the local font out of the engine before it is destroyed.
                engine->SetDefaultFont();
            });
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) pixels.push_back(screen.Pixel(x, y));
            frames.push_back(std::move(pixels));
        }
    }
    unsetenv("ZUMVO_THREADS");
    return frames;
}

TEST(ParallelFrames, EveryThreadCountDrawsTheFramesOfOneThread) {
    const auto one = DrawFrames("1");
    for (const char* threads : {"2", "3", "8"}) {
        const auto many = DrawFrames(threads);
        // Comparing inside EXPECT_TRUE makes a failure name the thread count and frame instead of
        // printing 64,960 pixels, and the remaining frames are still checked.
        for (int frame = 0; frame < kFrames; ++frame)
            EXPECT_TRUE(one[frame] == many[frame]) << threads << " threads, frame " << frame;
    }
}

} // namespace
