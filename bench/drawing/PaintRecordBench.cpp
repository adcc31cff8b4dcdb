// Recording a frame of 1,000 drawing calls and comparing it with the frame before, as the paint pass
// does on every frame: identical frames (the common case) and frames with one call changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/canvas/CanvasPath.h"
#include "engine/platform/record/FrameRecorder.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {

// Includes the Clear that opens the frame, so the loop in RecordFrame runs 999 times.
constexpr int kCalls = 1000;

// 1,000 calls of the kinds a game makes, in the proportions of the puzzle: shapes, text, pictures,
// a path, under a few colours and transforms. `changed` moves one rectangle.
void RecordFrame(platform::PaintRecord& record, const platform::TextFormat& format, const platform::ImagePixels& image,
                 const platform::CanvasPath& path, int changed) {
    const platform::SolidBrush dark({0.47f, 0.43f, 0.4f, 1.0f});
    const platform::SolidBrush light({0.93f, 0.89f, 0.85f, 1.0f});
    record.Clear({1, 1, 1, 1});
    for (int i = 0; i < kCalls - 1; ++i) {
        // Positions depend on i alone, so two frames recorded with the same `changed` get the same
        // coordinates. For i = 20, x is 740 % 480 = 260 and y is 1060 % 680 = 380.
        const float x = static_cast<float>((i * 37) % 480);
        // Passing -1 matches no index and leaves every call in its place.
        const float y = static_cast<float>((i * 53) % 680) + (i == changed ? 1.0f : 0.0f);
        // The 999 turns give kinds 0 to 6 125 calls each and the default 124.
        switch (i % 8) {
        case 0:
            record.FillRoundedRectangle(x, y, x + 20, y + 20, 5, 5, light);
            break;
        case 1:
            record.DrawText(L"2048", format, x, y, x + 40, y + 30, dark);
            break;
        case 2:
            record.FillRectangle(x, y, x + 10, y + 10, dark);
            break;
        case 3:
            record.DrawLine({x, y}, {x + 15, y + 5}, dark, 1.5f);
            break;
        case 4:
            // The horizontal position goes into the transform and the image is drawn at 0. The
            // identity set afterwards keeps the shift from moving the calls that follow.
            record.SetTransform({1, 0, 0, 1, x, 0});
            record.DrawImage(image, 0, y, 16, y + 16, 1.0f, platform::InterpolationMode::Linear, 0, 0, 16, 16);
            record.SetTransform({1, 0, 0, 1, 0, 0});
            break;
        case 5:
            record.FillEllipse({x, y}, 6, 4, light);
            break;
        case 6:
            record.FillPath(path, dark);
            break;
        default:
            record.DrawRectangle(x, y, x + 12, y + 8, light, 1.0f);
            break;
        }
    }
}

void RecordAndCompare(benchmark::State& state, bool changeOne) {
    auto factory = platform::TextFactory::Create();
    auto format = factory->CreateTextFormat(L"Verdana", 25);
    // The image below points into this vector, so it has to stay alive and unresized while frames
    // are recorded.
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF808080u);
    // The row length is in bytes, 16 pixels of 4 bytes. The stamp is taken once, before the loop,
    // so every frame records the image under the same one.
    platform::ImagePixels image{pixels.data(), 16, 16, 16 * 4, platform::ContentStamp::Fresh()};
    platform::CanvasPath path;
    path.BeginFigure({0, 0}, platform::FigureBegin::Filled);
    // Three lines from (0, 0) make three sides of a 10 by 10 square, and closing the figure adds
    // the fourth.
    for (const platform::Point2F p : {platform::Point2F{10, 0}, {10, 10}, {0, 10}}) path.AddLine(p);
    path.EndFigure(platform::FigureEnd::Closed);
    path.SetSource(platform::ContentStamp::Fresh());

    platform::FrameRecorder frames(500, 700);
    // One frame is recorded and compared before timing starts, so the first timed frame already
    // has one before it.
    frames.Begin();
    RecordFrame(frames.Record(), *format, image, path, -1);
    frames.Compare();
    int frame = 0;
    for (auto _ : state) {
        frames.Begin();
        // The moved index advances with each frame: frame 5 moves call 5 and puts call 4 back, so
        // both differ from the frame before.
        RecordFrame(frames.Record(), *format, image, path, changeOne ? (frame++ % kCalls) : -1);
        // Using the result keeps the compiler from dropping the comparison.
        benchmark::DoNotOptimize(frames.Compare().IsEmpty());
    }
    // Counts 1,000 items per iteration, so the reported rate is in calls per second, not frames.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_RecordAndCompare1000Calls(benchmark::State& state) { RecordAndCompare(state, false); }
BENCHMARK(BM_RecordAndCompare1000Calls)->Unit(benchmark::kMicrosecond);

void BM_RecordAndCompare1000CallsOneChanged(benchmark::State& state) { RecordAndCompare(state, true); }
BENCHMARK(BM_RecordAndCompare1000CallsOneChanged)->Unit(benchmark::kMicrosecond);

} // namespace
