// Speed of region hit tests, ray casts, combinations and SVG path reading.

#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/geometry/HitRegion.h"
#include "engine/geometry/SVGLoader.h"
#include "engine/platform/geometry/PathGeometry.h"

// Heap allocations made so far (AllocationCounter.cpp).
long long AllocationCount();

namespace {

// Times region and path code on shapes built in memory or written as small SVG files, from single
// hit tests and ray casts up to unions, path parsing and whole icon loads. Helpers make the
// inputs, and each benchmark prepares its own before its timed loop, so setup stays out of the
// figures. The polygon benchmarks share one overlapping pair, which lets the region union be
// compared with the same job given directly to Clipper. The main function redirects standard error
// and fetches the engine before any benchmark runs.
constexpr double kPi = 3.141592653589793;

// Corner 0 lies at angle 0 and the first point isn't repeated at the end: 64 corners of radius 50
// about (100, 100) start at (150, 100), and corner 16 is (100, 150).
std::vector<DOUBLE2> RegularPolygon(int corners, DOUBLE2 center, double radius) {
    std::vector<DOUBLE2> points;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * kPi * i / corners;
        points.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    return points;
}

std::string WriteFile(const std::string& name, const std::string& content) {
    const std::string path = "/tmp/" + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to a reader.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// 63 lines and 8 cubics (which become 16 quadratic curves) around a ring, closed by a 64th segment.
std::string MixedOutlineSvg() {
    std::string d = "M 100 0";
    for (int i = 1; i <= 71; ++i) {
        // Steps are 5 degrees. Every end point has radius 100; r only sets the control points, so
        // it matters just for the cubics, at i = 4, 13, 22 up to 67.
        const double a = 2 * kPi * i / 72, r = i % 2 ? 95 : 100;
        const double x = 100 * std::cos(a), y = 100 * std::sin(a);
        if (i % 9 == 4) {
            // Both control points sit on the same spot, halfway in angle between the ends: for i =
            // 4 the curve runs from 15 to 20 degrees with its controls at 17.5.
            const double b = 2 * kPi * (i - 0.5) / 72;
            d += " C " + std::to_string(r * std::cos(b)) + " " + std::to_string(r * std::sin(b)) + " " +
                 std::to_string(r * std::cos(b)) + " " + std::to_string(r * std::sin(b)) + " ";
        } else {
            d += " L ";
        }
        d += std::to_string(x) + " " + std::to_string(y);
    }
    return "<svg><path d=\"" + d + " Z\"/></svg>";
}

// About `bytes` of path data in the compact style of exported icons, arcs included.
std::wstring IconStylePathData(std::size_t bytes) {
    // Each unit starts with an absolute M and ends with Z, so copies can be joined without a
    // separator. Numbers run together as in \".6.113\", and the arc flags in \"01-1.5\" have no
    // space.
    const std::wstring unit = L"M12 .297c-6.63 0-12 5.373-12 12 0 5.303 3.438 9.8 8.205 11.385.6.113.82-.258.82-.577"
                              L"l-.015-2.04c-3.338.724-4.042-1.61-4.042-1.61C4.422 18.07 3.633 17.7 3.633 17.7"
                              L"a1.5 1.5 0 01-1.5 1.5H4.5v-3h3.75q.75 0 .75.75t.75.75Z";
    // Only whole units are added, so the result may run past the requested size by less than one
    // unit; a request of 1 gives exactly one unit.
    std::wstring data;
    while (data.size() < bytes) data += unit;
    return data;
}

void BM_HitTestEllipse(benchmark::State& state) {
    HitRegion region;
    region.CreateEllipse(200, 200, 150, 100);
    double x = 40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(region.HitTest(x, 210.0));
        // Sweeps 45 positions, from 40 to about 361.2, before starting over, so that successive
        // tests don't repeat one point.
        x = x > 360 ? 40 : x + 7.3;
    }
}
BENCHMARK(BM_HitTestEllipse);

void BM_RaycastMixedOutline(benchmark::State& state) {
    HitRegion region;
    region.Create(WriteFile("zumvo_bench_mixed.svg", MixedOutlineSvg()).c_str());
    region.SetPos(300, 300);
    HIT hits[16];
    int found = 0;
    double y = 210;
    // Read after the region and its file are made, so their allocations don't count.
    const long long before = AllocationCount();
    for (auto _ : state) {
        found += region.Raycast({50, y}, {500, 7}, hits, 16, 0);
        // The height moves within 210 to about 393, so the casts cross the outline, 100 in radius
        // about its position, at varying places.
        y = y > 390 ? 210 : y + 3.1;
    }
    // This is the total over all iterations, not a figure per cast; the hits below are averaged.
    state.counters["allocations"] = static_cast<double>(AllocationCount() - before);
    state.counters["hits/cast"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastMixedOutline);

void BM_HitTestPolygonPair(benchmark::State& state) {
    // The centres are about 60.8 apart, less than the two radii together, so the polygons overlap
    // and neither contains the other.
    const auto a = RegularPolygon(64, {100, 100}, 50), b = RegularPolygon(64, {160, 110}, 50);
    HitRegion first, second;
    first.CreatePolygon(a.data(), 64, true);
    second.CreatePolygon(b.data(), 64, true);
    for (auto _ : state) benchmark::DoNotOptimize(first.HitTest(&second));
}
BENCHMARK(BM_HitTestPolygonPair);

void BM_UnionPolygonPair(benchmark::State& state) {
    const auto a = RegularPolygon(64, {100, 100}, 50), b = RegularPolygon(64, {160, 110}, 50);
    HitRegion first, second;
    first.CreatePolygon(a.data(), 64, true);
    second.CreatePolygon(b.data(), 64, true);
    for (auto _ : state) {
        // Union hands back a raw pointer that the caller must delete; owning it here puts the
        // deletion inside the timed loop too.
        std::unique_ptr<HitRegion> united(first.Union(&second));
        benchmark::DoNotOptimize(united.get());
    }
}
BENCHMARK(BM_UnionPolygonPair);

// The same union straight through Clipper, on the same polygons at the kernel's grid of 1/1024.
void BM_UnionClipperDirect(benchmark::State& state) {
    auto toPath = [](const std::vector<DOUBLE2>& points) {
        ClipperLib::Path path;
        for (const DOUBLE2& p : points) {
            // Narrowing to float comes first, then scaling and rounding to the integers Clipper
            // works on: x = 150 becomes 153600.
            path.push_back({std::llround(static_cast<double>(static_cast<float>(p.x)) * 1024.0),
                            std::llround(static_cast<double>(static_cast<float>(p.y)) * 1024.0)});
        }
        return path;
    };
    const ClipperLib::Paths a{toPath(RegularPolygon(64, {100, 100}, 50))};
    const ClipperLib::Paths b{toPath(RegularPolygon(64, {160, 110}, 50))};
    for (auto _ : state) {
        // A new Clipper per pass keeps paths from piling up between passes, and makes adding them
        // part of the measured time.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(a, ClipperLib::ptSubject, true);
        clipper.AddPaths(b, ClipperLib::ptClip, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(solution.data());
    }
}
BENCHMARK(BM_UnionClipperDirect);

void BM_ReadSvgPath100KB(benchmark::State& state) {
    const std::wstring data = IconStylePathData(100 * 1024);
    SVGLoader loader;
    for (auto _ : state) {
        std::shared_ptr<platform::PathGeometry> path;
        benchmark::DoNotOptimize(loader.ReadPathData(data, path));
    }
    // Counts one byte per character, as in an ASCII file, not the wider size of wchar_t in memory.
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * data.size()));
}
BENCHMARK(BM_ReadSvgPath100KB)->Unit(benchmark::kMicrosecond);

// Read, parse, simplify and outline one icon-sized file.
void BM_LoadIcon(benchmark::State& state) {
    const std::wstring data = IconStylePathData(1);
    const std::string file =
        WriteFile("zumvo_bench_icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 "
                                          "24 24\"><title>Icon</title><path d=\"" +
                                              std::string(data.begin(), data.end()) + "\"/></svg>");
    for (auto _ : state) {
        // A fresh region for each load, so no pass starts from an already filled one.
        HitRegion region;
        benchmark::DoNotOptimize(region.Create(file.c_str()));
    }
}
BENCHMARK(BM_LoadIcon)->Unit(benchmark::kMicrosecond);

// Read, parse, simplify and outline real icons: every 10th of the simple-icons set, when it has been
// fetched (by the corpus test, or given in ZUMVO_ICON_DIR).
void BM_LoadSimpleIcons(benchmark::State& state) {
    const char* given = std::getenv("ZUMVO_ICON_DIR");
    const std::filesystem::path folder = given != nullptr ? given : ZUMVO_DEFAULT_ICON_DIR;
    std::vector<std::string> icons;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) icons.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting makes the same files give the same sample on each
    // run.
    std::sort(icons.begin(), icons.end());
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < icons.size(); i += 10) sample.push_back(icons[i]);
    // Covers a missing folder as well as an empty one, and keeps the modulo below from dividing by
    // zero.
    if (sample.empty()) {
        state.SkipWithError("the icon set has not been fetched");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        HitRegion region;
        benchmark::DoNotOptimize(region.Create(sample[next].c_str()));
        next = (next + 1) % sample.size();
    }
    state.counters["icons"] = static_cast<double>(sample.size());
}
BENCHMARK(BM_LoadSimpleIcons)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The loader's arc warning goes to the debug output on every arc; keep it off the report.
    const int quiet = open("/dev/null", O_WRONLY);
    // This discards everything the process writes to standard error, while results on standard
    // output still show. If the open failed, the run goes on unsilenced.
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    GameEngine::Instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
