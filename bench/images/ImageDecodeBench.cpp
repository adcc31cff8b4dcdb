// Decoding a 1024 x 1024 PNG: SDL2_image alone against the whole load (the check of its image data's
// length, decode, conversion to premultiplied ARGB32), so the shares show in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/images/ImageDecoder.h"
#include "engine/platform/images/PngDataCheck.h"

namespace {

constexpr int kSide = 1024;

// A picture like a game's sprite sheet: soft shapes, many colours, some transparency.
std::vector<std::byte> MakePng() {
    const auto canvas = platform::Canvas::Create(kSide, kSide);
    canvas->BeginDraw();
    canvas->Clear({0.2f, 0.3f, 0.4f, 1.0f});
    for (int i = 0; i < 400; ++i) {
        const float x = static_cast<float>((i * 97) % kSide);
        const float y = static_cast<float>((i * 211) % kSide);
        const platform::SolidBrush brush({static_cast<float>(i % 7) / 6.0f, static_cast<float>(i % 11) / 10.0f,
                                          static_cast<float>(i % 13) / 12.0f,
                                          0.35f + static_cast<float>(i % 5) / 8.0f});
        canvas->FillEllipse({x, y}, 20.0f + static_cast<float>(i % 40), 12.0f + static_cast<float>(i % 30), brush);
    }
    canvas->EndDraw();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "zumvo_bench_1024.png";
    canvas->WritePng(path.string());
    std::ifstream in(path, std::ios::binary);
    const std::string chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

const std::vector<std::byte>& Png() {
    static const std::vector<std::byte> png = MakePng();
    return png;
}

void LibraryDecode(benchmark::State& state) {
    const auto& png = Png();
    for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeWithLibraryOnly(png));
    state.SetLabel(std::to_string(png.size()) + " bytes");
}
BENCHMARK(LibraryDecode)->Unit(benchmark::kMillisecond);

void DecodeAndConvert(benchmark::State& state) {
    const auto& png = Png();
    for (auto _ : state) {
        auto image = platform::DecodeImageMemory(png);
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(DecodeAndConvert)->Unit(benchmark::kMillisecond);

// The bound on a PNG's image data that DecodeImageMemory checks first: one inflation, discarded.
void PngDataCheck(benchmark::State& state) {
    const auto& png = Png();
    for (auto _ : state) benchmark::DoNotOptimize(platform::IsPngDataWithinHeader(png));
}
BENCHMARK(PngDataCheck)->Unit(benchmark::kMillisecond);

} // namespace
