// One paint pass that draws a 256 x 256 bitmap 1,000 times through GameEngine::DrawBitmap, nearest and
// linear, at the identity and under a rotation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/Canvas.h"

namespace {

// Measures the cost of drawing one bitmap many times in a paint pass, for each mix of
// interpolation and rotation. A single Scene, built on first use, joins the engine, the game and
// the loaded picture. The benchmark sets the game's flags, then each PaintFrame is timed as one
// pass, with GamePaint reading those flags and issuing the draws.
constexpr int kSide = 256;
constexpr int kDrawsPerPass = 1000;

// A 256 x 256 sprite: a soft-edged shape on transparency, written once as a PNG for Bitmap to load.
std::filesystem::path PicturePath() {
    // The static's initializer runs once, so later calls return the path without drawing again.
    static const std::filesystem::path path = [] {
        const auto canvas = platform::Canvas::Create(kSide, kSide);
        canvas->BeginDraw();
        canvas->Clear({0.0f, 0.0f, 0.0f, 0.0f});
        canvas->FillEllipse({128, 128}, 127, 90, platform::SolidBrush({0.9f, 0.6f, 0.3f, 1.0f}));
        canvas->FillEllipse({128, 128}, 100, 60, platform::SolidBrush({0.1f, 0.4f, 0.8f, 0.6f}));
        canvas->EndDraw();
        const std::filesystem::path written = std::filesystem::temp_directory_path() / "zumvo_bench_256.png";
        canvas->WritePng(written.string());
        return written;
    }();
    return path;
}

class DrawingGame : public AbstractGame {
public:
    const Bitmap* bitmap = nullptr;
    bool linear = true;
    bool rotated = false;

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        // Set in both cases, so a rotated run leaves no matrix behind for the next one.
        engine->SetWorldMatrix(rotated
                                   ? MATRIX3X2::CreateRotationMatrix(0.5) * MATRIX3X2::CreateTranslationMatrix(250, 100)
                                   : MATRIX3X2::CreateIdentityMatrix());
        if (linear) {
            engine->UseLinearInterpolation();
        } else {
            engine->UseNearestNeighborInterpolation();
        }
        // The moduli are 500 - 256 and 700 - 256, so at the identity the picture stays wholly on
        // the canvas. Change them together with the sizes in Scene.
        for (int i = 0; i < kDrawsPerPass; ++i) engine->DrawBitmap(bitmap, (i * 37) % 244, (i * 53) % 444);
    }
};

struct Scene {
    GameEngine* engine = GameEngine::Instance();
    DrawingGame* game = new DrawingGame;
    std::unique_ptr<Bitmap> bitmap;

    Scene() {
        engine->SetGame(game);
        engine->SetWidth(500);
        engine->SetHeight(700);
        engine->CreateDeviceResources();
        bitmap = std::make_unique<Bitmap>(String(PicturePath().c_str()));
        // The game only borrows the bitmap; Scene owns it and must keep it alive while frames are
        // painted.
        game->bitmap = bitmap.get();
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void DrawBitmapPass(benchmark::State& state) {
    Scene& scene = TheScene();
    scene.game->linear = state.range(0) != 0;
    scene.game->rotated = state.range(1) != 0;
    for (auto _ : state) scene.engine->PaintFrame();
    // Inverting the rate of draws per second gives time per draw: a pass of 5 ms over 1000 draws
    // shows as 5 microseconds.
    state.counters["per_draw"] = benchmark::Counter(
        static_cast<double>(kDrawsPerPass) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(DrawBitmapPass)
    ->ArgNames({"linear", "rotated"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
