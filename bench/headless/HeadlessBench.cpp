// Headless runs: the puzzle as a whole process on one core, headless on a fixed step with a script of
// strokes (frames per second, paint included), and the capture of one 500 x 700 frame as a PNG file.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/drawing/FrameTimes.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/images/PngEncoder.h"
#include "game/GameZumvo.h"
#include "tests/e2e/Process.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path Scratch() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("zumvo-headless-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// A stroke every 8 frames, the four arrows in turn, Escape now and then so the board never fills.
std::string StrokeScript(int frames) {
    const std::string path = (Scratch() / ("strokes-" + std::to_string(frames) + ".txt")).string();
    std::ofstream script(path);
    const char* const keys[] = {"Left", "Up", "Right", "Down", "Left", "Down", "Right", "Up", "Escape"};
    for (int frame = 2, i = 0; frame + 2 <= frames; frame += 8, ++i) {
        const char* key = keys[i % 9];
        script << frame << " key down " << key << "\n" << frame + 2 << " key up " << key << "\n";
    }
    return path;
}

double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct RunTimes {
    double wall = 0;
    double cpu = 0;
};

// One headless run of `frames` frames, pinned to the processor this benchmark runs on.
RunTimes RunPuzzle(int frames, const std::string& script) {
    const e2e::Environment environment{{"DISPLAY", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", std::nullopt},
                                       {"ZUMVO_HEADLESS", "1"},
                                       {"ZUMVO_FIXED_STEP", "0.016667"},
                                       {"ZUMVO_SEED", "1"},
                                       {"ZUMVO_FRAMES", std::to_string(frames)},
                                       {"ZUMVO_INPUT", script}};
    const double cpuBefore = ChildCpuSeconds();
    const auto start = Clock::now();
    auto process = e2e::Process::Start({"taskset", "-c", std::to_string(sched_getcpu()), ZUMVO_BINARY}, environment);
    if (!process || process->Wait(std::chrono::minutes(5)) != 0) return {};
    return {std::chrono::duration<double>(Clock::now() - start).count(), ChildCpuSeconds() - cpuBefore};
}

// Frames per second of the loop itself: the run of many frames less a run of one, which holds the start
// and the end (fonts, the window, the engine), divided over the frames in between.
void BM_PuzzleHeadlessFixedStepOneCore(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const std::string script = StrokeScript(frames);
    const std::string none = StrokeScript(1);
    double rate = 0, cpuRate = 0, whole = 0;
    for (auto _ : state) {
        const RunTimes one = RunPuzzle(1, none);
        const RunTimes many = RunPuzzle(frames, script);
        if (many.wall <= one.wall) {
            state.SkipWithError("the headless run failed");
            return;
        }
        state.SetIterationTime(many.wall);
        rate = (frames - 1) / (many.wall - one.wall);
        cpuRate = (frames - 1) / (many.cpu - one.cpu);
        whole = frames / many.wall;
    }
    state.counters["frames_per_s"] = rate;
    state.counters["frames_per_cpu_s"] = cpuRate;
    state.counters["frames_per_s_whole_run"] = whole;
    state.counters["times_real_time"] = rate / 60.0;
}
BENCHMARK(BM_PuzzleHeadlessFixedStepOneCore)->Arg(3000)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// The engine with the puzzle begun and painted once, offscreen.
const platform::Canvas& PuzzleFrame() {
    static const platform::Canvas* canvas = [] {
        GameEngine* engine = GameEngine::Instance();
        auto* game = new GameZumvo;
        engine->SetGame(game);
        game->GameConfigure(nullptr);
        engine->CreateDeviceResources();
        game->GameBegin();
        engine->PaintFrame();
        return engine->GetRenderTarget();
    }();
    return *canvas;
}

// What a capture costs the frame it follows: encoding and writing the file.
void BM_CapturePuzzleFrame500x700(benchmark::State& state) {
    const platform::Canvas& canvas = PuzzleFrame();
    const std::string path = (Scratch() / "capture.png").string();
    bench_support::FrameTimes times(state);
    for (auto _ : state) {
        times.Measure([&] {
            if (!platform::WritePngFile(path, canvas.GetPixels(), canvas.GetWidth(), canvas.GetHeight(),
                                        canvas.GetStride()))
                state.SkipWithError("the capture could not be written");
        });
    }
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_CapturePuzzleFrame500x700)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_EncodePuzzleFrame500x700(benchmark::State& state) {
    const platform::Canvas& canvas = PuzzleFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::EncodePng(canvas.GetPixels(), canvas.GetWidth(), canvas.GetHeight(), canvas.GetStride()));
    }
}
BENCHMARK(BM_EncodePuzzleFrame500x700)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
