// The heavy-frame scenes offscreen, one paint pass per iteration: the cost per item (sprite, label, or
// rounded rectangle with its ellipse outline) on one thread, the pass's two clears included.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/drawing/FrameTimes.h"
#include "bench/scenes/BenchScene.h"
#include "engine/core/GameEngine.h"

namespace {

constexpr double kSecondsPerFrame = 1.0 / 60;

void ScenePass(benchmark::State& state, SceneKind kind, bool smooth = false, bool fractional = false,
               bool turned = false) {
    SceneSettings settings;
    settings.turned = turned;
    settings.kind = kind;
    settings.smooth = smooth;
    settings.fractional = fractional;
    settings.count = static_cast<int>(state.range(0));
    settings.width = static_cast<int>(state.range(1));
    settings.height = static_cast<int>(state.range(2));
    delete GameEngine::Instance();
    GameEngine* engine = GameEngine::Instance();
    auto* scene = new BenchScene(settings);
    engine->SetGame(scene);
    scene->GameConfigure(nullptr);
    engine->CreateDeviceResources();
    scene->GameBegin();
    {
        bench_support::FrameTimes frames(state);
        for (auto _ : state)
            frames.Measure([&] {
                scene->GameUpdate(kSecondsPerFrame);
                engine->PaintFrame();
            });
    }
    // From the median frame, so a slow first frame (fonts, layouts) does not count.
    if (settings.count > 0)
        state.counters["us_per_item"] = state.counters["median_cpu_ms"].value * 1e3 / settings.count;
    delete engine;
}

void BM_Sprites(benchmark::State& state) { ScenePass(state, SceneKind::Sprites); }
BENCHMARK(BM_Sprites)
    ->ArgNames({"count", "w", "h"})
    ->Args({150, 1280, 720}) // around the least a frame needs to be drawn in bands
    ->Args({300, 1280, 720})
    ->Args({1000, 1280, 720})
    ->Args({10000, 1280, 720})
    ->Args({1000, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

// Sprites between pixels: smoothed by Cairo, with the picture's surface kept.
void BM_SpritesBetweenPixels(benchmark::State& state) { ScenePass(state, SceneKind::Sprites, false, true); }
BENCHMARK(BM_SpritesBetweenPixels)
    ->ArgNames({"count", "w", "h"})
    ->Args({1000, 1280, 720})
    ->Unit(benchmark::kMillisecond);

// Sprites through DrawSprite, turned, scaled and tinted: beside BM_Sprites at the same count.
void BM_SpritesTurnedScaledTinted(benchmark::State& state) { ScenePass(state, SceneKind::Sprites, false, false, true); }
BENCHMARK(BM_SpritesTurnedScaledTinted)
    ->ArgNames({"count", "w", "h"})
    ->Args({300, 1280, 720})
    ->Args({1000, 1280, 720})
    ->Unit(benchmark::kMillisecond);

void BM_Shapes(benchmark::State& state) { ScenePass(state, SceneKind::Shapes); }
BENCHMARK(BM_Shapes)
    ->ArgNames({"count", "w", "h"})
    ->Args({1000, 1280, 720})
    ->Args({5000, 1280, 720})
    ->Unit(benchmark::kMillisecond);

// The same shapes antialiased, as most games draw them.
void BM_ShapesSmooth(benchmark::State& state) { ScenePass(state, SceneKind::Shapes, true); }
BENCHMARK(BM_ShapesSmooth)
    ->ArgNames({"count", "w", "h"})
    ->Args({1000, 1280, 720})
    ->Args({5000, 1280, 720})
    ->Unit(benchmark::kMillisecond);

void BM_Labels(benchmark::State& state) { ScenePass(state, SceneKind::Labels); }
BENCHMARK(BM_Labels)->ArgNames({"count", "w", "h"})->Args({500, 1280, 720})->Unit(benchmark::kMillisecond);

} // namespace
