// One 32 x 32 picture drawn on a 1280 x 720 canvas, on one thread, edges aliased as the engine draws by
// default: copied at a whole pixel (the fast copy), and turned and scaled, untinted and tinted, as
// DrawSprite hands it to the canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/platform/canvas/Canvas.h"

namespace {

constexpr int kSide = 32;

struct SpriteCase {
    std::unique_ptr<platform::Canvas> canvas = platform::Canvas::Create(1280, 720);
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSide * kSide);
    platform::ImagePixels image{};

    SpriteCase() {
        // A soft disc on transparency, premultiplied.
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double d = std::hypot(x - 15.5, y - 15.5);
                const auto a = static_cast<std::uint32_t>(std::clamp(16.0 - d, 0.0, 1.0) * 255);
                pixels[static_cast<std::size_t>(y * kSide + x)] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | a / 4;
            }
        }
        image = {pixels.data(), kSide, kSide, kSide * 4, platform::ContentStamp::Fresh()};
        // As the engine draws unless a game asks for smooth edges.
        canvas->SetAntialiasMode(platform::AntialiasMode::Aliased);
        canvas->BeginDraw();
        canvas->Clear({0.9f, 0.9f, 0.9f, 1.0f});
    }
    ~SpriteCase() { canvas->EndDraw(); }

    // The whole picture under the canvas's transform, smooth, tinted or not.
    void DrawWhole(bool tinted) {
        if (tinted) {
            canvas->DrawTintedImage(image, 0, 0, kSide, kSide, 1.0f, platform::InterpolationMode::Linear, 0, 0, kSide,
                                    kSide, {1.0f, 0.5f, 0.25f, 0.9f});
        } else {
            canvas->DrawImage(image, 0, 0, kSide, kSide, 1.0f, platform::InterpolationMode::Linear, 0, 0, kSide, kSide);
        }
    }
};

void BM_CanvasSpritePlain(benchmark::State& state) {
    SpriteCase c;
    int i = 0;
    for (auto _ : state) {
        const float x = static_cast<float>((i * 37) % 1240), y = static_cast<float>((i * 53) % 680);
        c.canvas->DrawImage(c.image, x, y, x + kSide, y + kSide, 1.0f, platform::InterpolationMode::Linear, 0, 0, kSide,
                            kSide);
        ++i;
    }
}
BENCHMARK(BM_CanvasSpritePlain)->Unit(benchmark::kMicrosecond);

// A sprite turning about its centre from draw to draw, scaled and moving over the canvas, its centre kept
// `margin` pixels inside the canvas.
void DrawTurning(benchmark::State& state, SpriteCase& c, double firstAngle, double angleStep, double scale, bool tinted,
                 int margin) {
    int i = 0;
    for (auto _ : state) {
        const double angle = firstAngle + i * angleStep;
        const float k = static_cast<float>(scale * std::cos(angle)), s = static_cast<float>(scale * std::sin(angle));
        const float x = static_cast<float>((i * 37) % (1280 - 2 * margin) + margin);
        const float y = static_cast<float>((i * 53) % (720 - 2 * margin) + margin);
        c.canvas->SetTransform({k, s, -s, k, x - 16 * k + 16 * s, y - 16 * s - 16 * k});
        c.DrawWhole(tinted);
        ++i;
    }
}

// Arg 0: untinted, as a bitmap under a turning world matrix and an untinted turned sprite are drawn;
// Arg 1: tinted, as a tinted sprite is (the tinted copy of the part, then the same transformed draw).
void BM_CanvasSpriteTurnedScaled(benchmark::State& state) {
    SpriteCase c;
    DrawTurning(state, c, 0.1, 0.01, 1.25, state.range(0) != 0, 20);
}
BENCHMARK(BM_CanvasSpriteTurnedScaled)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One kind of placement each, as DrawSprite hands it to the canvas: the sprite's centre at a place that
// moves from draw to draw (whole pixels, or between pixels where the placement is scaled), turned by
// `angle` about it, scaled by (sx, sy) and tinted or not. First arg: edges aliased (0, as the engine draws
// by default) or smoothed (1); second arg, when given and 1: always at the same place, so that the pixels
// under the sprite stay in the cache (the cost of the drawing itself, without the memory's).
void DrawPlaced(benchmark::State& state, double angle, float sx, float sy, bool tinted, bool betweenPixels) {
    SpriteCase c;
    if (state.range(0) != 0) c.canvas->SetAntialiasMode(platform::AntialiasMode::PerPrimitive);
    const float k = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const bool samePlace = state.range(1) != 0;
    int i = 0;
    for (auto _ : state) {
        const float shift = betweenPixels ? 0.375f : 0.0f;
        const int step = samePlace ? 0 : i;
        const float x = static_cast<float>((step * 37) % 1200 + 40) + shift;
        const float y = static_cast<float>((step * 53) % 640 + 40) + shift;
        // Scale, then turn, about the picture's centre (16, 16), which lands on (x, y).
        const float a = sx * k, b = sx * s, c2 = -sy * s, d = sy * k;
        c.canvas->SetTransform({a, b, c2, d, x - 16 * a - 16 * c2, y - 16 * b - 16 * d});
        c.DrawWhole(tinted);
        ++i;
    }
}

constexpr double kThirtyDegrees = 0.5235987755982988;

// The case: turned 30 degrees, scaled 1.5 and tinted.
void BM_CanvasSpriteTurnedScaledTinted(benchmark::State& state) {
    DrawPlaced(state, kThirtyDegrees, 1.5f, 1.5f, true, false);
}
BENCHMARK(BM_CanvasSpriteTurnedScaledTinted)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

// Turned, scaled and tinted as a game draws a turning sprite over a frame: the angle changes at every draw as well as
// the place. Arg 0: the picture as a bitmap hands it over (its state known, so its sampling layout is kept); arg 1: a
// picture of unknown state, laid out again at every draw.
void BM_CanvasSpriteTurningTinted(benchmark::State& state) {
    SpriteCase c;
    if (state.range(0) != 0) c.image.stamp = {};
    DrawTurning(state, c, 0.3, 0.013, 1.5, true, 40);
}
BENCHMARK(BM_CanvasSpriteTurningTinted)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CanvasSpriteTurned(benchmark::State& state) { DrawPlaced(state, kThirtyDegrees, 1, 1, false, false); }
BENCHMARK(BM_CanvasSpriteTurned)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

void BM_CanvasSpriteScaled(benchmark::State& state) { DrawPlaced(state, 0, 1.5f, 1.5f, false, true); }
BENCHMARK(BM_CanvasSpriteScaled)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

void BM_CanvasSpriteFlipped(benchmark::State& state) { DrawPlaced(state, 0, -1, 1, false, false); }
BENCHMARK(BM_CanvasSpriteFlipped)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

} // namespace
