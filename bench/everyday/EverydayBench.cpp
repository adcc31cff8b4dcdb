// MeasureString of a 20-character text with its layout kept and laid out anew, and of long texts; the
// event drain and the whole frame (SDL's dummy video driver, no pads plugged in) with and without the
// gamepad layer, and the empty drain with and without the main thread's key state.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/KeyFrames.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/Window.h"

namespace {

GameEngine* TextEngine() {
    static GameEngine* engine = [] {
        GameEngine* e = GameEngine::Instance();
        e->SetWidth(500);
        e->SetHeight(700);
        e->CreateDeviceResources();
        static Font font(String("DejaVu Sans"), 25.0f);
        e->SetFont(&font);
        return e;
    }();
    return engine;
}

void BM_MeasureStringWarm(benchmark::State& state) {
    GameEngine* engine = TextEngine();
    const String text = String("Score 2048, best 409");
    engine->MeasureString(text);
    for (auto _ : state) benchmark::DoNotOptimize(engine->MeasureString(text, state.range(0)));
}
BENCHMARK(BM_MeasureStringWarm)->Arg(-1)->Arg(120)->Unit(benchmark::kMicrosecond);

// A text not measured before on every call: the layout is made each time. Kept layouts are dropped
// when frames start, so a frame runs (untimed) now and then, as in a game.
void BM_MeasureStringCold(benchmark::State& state) {
    GameEngine* engine = TextEngine();
    int counter = 10000000;
    for (auto _ : state) {
        const String text = String("Score ") + ++counter + String(", best");
        benchmark::DoNotOptimize(engine->MeasureString(text));
        if (counter % 512 == 0) {
            state.PauseTiming();
            engine->PaintFrame();
            engine->PaintFrame();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MeasureStringCold)->Unit(benchmark::kMicrosecond);

// Long texts: 150,000 words on one line (wider than the text library's units reach), 100,000 lines of
// "line\r\n", and one character with 100,000 combining marks. Each is measured anew every time.
void BM_MeasureStringLong(benchmark::State& state) {
    GameEngine* engine = TextEngine();
    std::wstring text;
    switch (state.range(0)) {
    case 0:
        for (int i = 0; i < 150000; ++i) text += L"word ";
        break;
    case 1:
        for (int i = 0; i < 100000; ++i) text += L"line\r\n";
        break;
    default:
        text = L"e" + std::wstring(100000, L'\u0301');
        break;
    }
    int round = 0;
    for (auto _ : state) {
        // A text not measured before, so that no kept layout answers.
        state.PauseTiming();
        const String measured((std::to_wstring(++round) + text).c_str());
        state.ResumeTiming();
        const DOUBLE2 size = engine->MeasureString(measured);
        state.counters["width"] = size.x;
        state.counters["height"] = size.y;
    }
}
BENCHMARK(BM_MeasureStringLong)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a frame's message drain costs when no events wait: with the gamepad layer (Arg 1) SDL also
// updates its joysticks on every poll.
void BM_EmptyEventDrain(benchmark::State& state) {
    std::string error;
    auto window = platform::Window::Create({"Drain", 64, 64, {}}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto pads = state.range(0) != 0 ? std::make_unique<platform::Gamepads>() : nullptr;
    platform::EventPump pump(*window, pads.get());
    platform::PostedMessage message{};
    while (pump.Poll(message)) {
    }
    for (auto _ : state) {
        while (pump.Poll(message)) benchmark::DoNotOptimize(message);
    }
}
BENCHMARK(BM_EmptyEventDrain)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The empty drain as a frame of the frame loop runs it now (Arg 1: and then turns the main thread's
// key state over to the new frame, which every frame does), beside the drain alone (Arg 0).
void BM_EmptyEventDrainKeyState(benchmark::State& state) {
    std::string error;
    auto window = platform::Window::Create({"Drain", 64, 64, {}}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::EventPump pump(*window);
    platform::KeyFrames keys;
    const bool withKeys = state.range(0) != 0;
    platform::PostedMessage message{};
    while (pump.Poll(message)) {
    }
    for (auto _ : state) {
        while (pump.Poll(message)) benchmark::DoNotOptimize(message);
        if (withKeys) {
            keys.NextFrame();
            benchmark::DoNotOptimize(keys);
        }
    }
}
BENCHMARK(BM_EmptyEventDrainKeyState)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole frame without pads: the drain and a paint pass (clearing 500 x 700 and presenting offscreen),
// with and without the gamepad layer.
void BM_FrameWithoutPads(benchmark::State& state) {
    GameEngine* engine = TextEngine();
    std::string error;
    auto window = platform::Window::Create({"Frame", 64, 64, {}}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto pads = state.range(0) != 0 ? std::make_unique<platform::Gamepads>() : nullptr;
    platform::EventPump pump(*window, pads.get());
    platform::PostedMessage message{};
    for (auto _ : state) {
        while (pump.Poll(message)) benchmark::DoNotOptimize(message);
        engine->PaintFrame();
    }
}
BENCHMARK(BM_FrameWithoutPads)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // No screen is needed: windows and events on SDL's dummy driver.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete GameEngine::Instance();
    return 0;
}
