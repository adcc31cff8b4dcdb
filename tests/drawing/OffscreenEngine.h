#pragma once
// An engine with offscreen device resources and a game whose callbacks run what a test gives it.

#include <functional>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/platform/canvas/Canvas.h"
#include "tests/support/EngineAccess.h"

namespace testing_support {

class PaintProbe : public AbstractGame {
public:
    std::function<void()> paint;
    std::function<void()> finish;
    void GamePaint(RECT) override {
        if (paint) paint();
    }
    void GameFinish() override {
        if (finish) finish();
    }
};

/// A fresh engine of width x height with its device resources and a PaintProbe game, deleted again at
/// the end of the test.
class OffscreenEngine {
public:
    OffscreenEngine(int width, int height) {
        DestroyEngine();
        engine = GameEngine::Instance();
        probe = new PaintProbe;
        engine->SetGame(probe);
        engine->SetWidth(width);
        engine->SetHeight(height);
        engine->CreateDeviceResources();
    }
    ~OffscreenEngine() { DestroyEngine(); }
    OffscreenEngine(const OffscreenEngine&) = delete;
    OffscreenEngine& operator=(const OffscreenEngine&) = delete;

    /// One paint pass running `paint` as the game's GamePaint.
    void Paint(std::function<void()> paint) {
        probe->paint = std::move(paint);
        engine->PaintFrame();
        probe->paint = nullptr;
    }
    std::uint32_t Pixel(int x, int y) const { return engine->GetRenderTarget()->GetPixel(x, y); }
    const platform::Canvas& Canvas() const { return *engine->GetRenderTarget(); }

    GameEngine* engine;
    PaintProbe* probe; // owned by the engine
};

} // namespace testing_support
