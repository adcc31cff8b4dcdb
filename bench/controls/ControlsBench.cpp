// Twenty shown controls drawn in one pass, and how many notifications a 1 ms timer delivers per
// second while the main thread draws pictures the whole time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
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
        return platform::SendMessage(reinterpret_cast<HWND>(lParam), WM_CTLCOLOREDIT, wParam, lParam);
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
    // Controls only: the same pass without them is measured apart and taken off.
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

} // namespace
