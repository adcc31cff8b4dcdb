#pragma once
// Per-frame timing for the frame benchmarks: every iteration is one frame; the median of the frames'
// process CPU times is reported beside Google Benchmark's mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench_support {

inline double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

class FrameTimes {
public:
    explicit FrameTimes(benchmark::State& benchmarkState) : state(benchmarkState) {
        times.reserve(static_cast<std::size_t>(state.max_iterations));
    }
    ~FrameTimes() {
        if (times.empty()) return;
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        state.counters["median_cpu_ms"] = times[times.size() / 2];
        state.counters["frames"] = static_cast<double>(times.size());
    }
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    /// Runs one frame and records its CPU time.
    template <typename Frame> void Measure(Frame frame) {
        const double start = ProcessCpuMilliseconds();
        frame();
        times.push_back(ProcessCpuMilliseconds() - start);
    }

private:
    benchmark::State& state;
    std::vector<double> times;
};

} // namespace bench_support
