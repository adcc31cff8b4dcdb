// Twenty shown controls drawn in one pass, and how many notifications a 1 ms timer delivers per
// second while the main thread draws pictures the whole time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/events/Button.h"
#include "engine/events/TextBox.h"
#include "engine/events/Timer.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/controls/ChildWindows.h"
#include "engine/platform/controls/ControlPainter.h"

namespace {

LRESULT ParentProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORBTN) {
        return platform::SendMessage(reinterpret_cast<HWND>(lParam), message, wParam, lParam);
    }
    return 0;
}

/// Ten buttons and ten text boxes, shown, with text, one text box focused.
struct TwentyControls {
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<std::unique_ptr<TextBox>> boxes;

    TwentyControls() {
        for (int i = 0; i < 10; ++i) {
            auto button = std::make_unique<Button>(String("Button ") + i);
            button->SetBounds(10, 10 + i * 60, 120, 30);
            button->Show();
            buttons.push_back(std::move(button));
            auto box = std::make_unique<TextBox>(String("Some text in box ") + i);
            box->SetBounds(150, 10 + i * 60, 300, 30);
            box->SetBackgroundColor(250, 250, 240);
            box->Show();
            boxes.push_back(std::move(box));
        }
        platform::SetFocus(platform::EnumChildWindows(GameEngine::Instance()->GetWindowHandle()).back());
    }
};

void PaintPass(platform::Canvas& canvas) {
    canvas.BeginDraw();
    canvas.Clear(platform::ColorF{0.9f, 0.9f, 0.9f, 1.0f});
    platform::PaintChildWindows(canvas, GameEngine::Instance()->GetWindowHandle(), &ParentProcedure);
    canvas.EndDraw();
}

void BM_TwentyControlsPerPass(benchmark::State& state) {
    const auto canvas = platform::Canvas::Create(500, 700);
    const TwentyControls controls;
    // BM_PassWithoutControls is the same pass without them: the difference is the controls' share.
    for (auto _ : state) PaintPass(*canvas);
}
BENCHMARK(BM_TwentyControlsPerPass)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PassWithoutControls(benchmark::State& state) {
    const auto canvas = platform::Canvas::Create(500, 700);
    for (auto _ : state) PaintPass(*canvas);
}
BENCHMARK(BM_PassWithoutControls)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class Counter : public Callable {
public:
    std::atomic<int> count{0};
    void HandleAction(Caller*) override { count.fetch_add(1, std::memory_order_relaxed); }
};

void BM_OneMillisecondTimerRate(benchmark::State& state) {
    const auto canvas = platform::Canvas::Create(500, 700);
    const TwentyControls controls;
    for (auto _ : state) {
        Counter counter;
        Timer timer(1, &counter);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        timer.Start();
        int frames = 0;
        while (std::chrono::steady_clock::now() < end) {
            PaintPass(*canvas);
            ++frames;
        }
        timer.Stop();
        state.counters["notifications_per_second"] = counter.count.load();
        state.counters["frames_drawn"] = frames;
    }
}
BENCHMARK(BM_OneMillisecondTimerRate)->Unit(benchmark::kMillisecond)->Iterations(3);

/// What one run of the frame loop measured.
struct LoopFigures {
    double notificationsPerSecond = 0;
    int frames = 0;
};

/// Runs the engine's real frame loop, twenty controls drawn in every frame, for one second of 1 ms
/// timer notifications, then reports into `figures` (the engine deletes the game when it ends).
class TimedLoopGame : public AbstractGame {
public:
    explicit TimedLoopGame(LoopFigures& out) : figures(out) {}

    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetWidth(500);
        GameEngine::Instance()->SetHeight(700);
        GameEngine::Instance()->EnableFrameLoop(true);
    }
    void GameBegin() override {
        controls = std::make_unique<TwentyControls>();
        timer = std::make_unique<Timer>(1, &counter);
        started = std::chrono::steady_clock::now();
        timer->Start();
    }
    void GameUpdate(double) override {
        ++figures.frames;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed.count() < 1.0 || !timer->IsRunning()) return;
        timer->Stop();
        // The frame that ends the second comes a little after it: count per second of what passed.
        figures.notificationsPerSecond = counter.count.load() / elapsed.count();
        GameEngine::Instance()->RequestQuit();
    }
    void GameFinish() override {
        timer.reset();
        controls.reset();
    }

private:
    LoopFigures& figures;
    Counter counter;
    std::unique_ptr<TwentyControls> controls;
    std::unique_ptr<Timer> timer;
    std::chrono::steady_clock::time_point started;
};

void BM_OneMillisecondTimerInTheFrameLoop(benchmark::State& state) {
    // SDL's headless driver, asked for on purpose, so that the loop runs without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    for (auto _ : state) {
        LoopFigures figures;
        GameEngine::Instance()->SetGame(new TimedLoopGame(figures));
        GameEngine::Instance()->Run(nullptr, 1);
        state.counters["notifications_per_second"] = figures.notificationsPerSecond;
        state.counters["frames"] = figures.frames;
    }
}
BENCHMARK(BM_OneMillisecondTimerInTheFrameLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
