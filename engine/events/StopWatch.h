#pragma once

#include <cstdint>

/// Measures elapsed seconds on the high-resolution counter, excluding the time it spends stopped.
/// Used from one thread.
class StopWatch {
public:
    /// Reads a counter value; the default is the platform's performance counter.
    using CounterSource = std::int64_t (*)();

    StopWatch();
    /// A watch on another counter (ticks per second given), for deterministic tests.
    StopWatch(CounterSource source, std::int64_t frequency);
    virtual ~StopWatch() = default;

    /// Starts measuring from now: no stopped time, running.
    void Reset();
    /// Freezes the watch; does nothing when it is already stopped.
    void Stop();
    /// Runs on after Stop; the stopped span is left out of the next Tick and of GetElapsedTime.
    void Start();
    /// Measures the seconds since the previous Tick (or Reset), 0 while stopped or if negative.
    void Tick();
    /// Seconds since Reset without the time spent stopped; constant while stopped.
    double GetElapsedTime();
    /// The result of the last Tick; -1 before the first.
    double GetDeltaTime() const { return deltaTime; }

private:
    CounterSource readCounter;
    double secondsPerCount;
    double deltaTime = -1.0;
    std::int64_t baseCount = 0;
    std::int64_t stoppedCount = 0;
    std::int64_t stopCount = 0;
    std::int64_t previousCount = 0;
    std::int64_t currentCount = 0;
    bool stopped = false;
};
