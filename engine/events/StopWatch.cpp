/*
 * Turns raw counter readings into seconds, with Stop and Start collecting the paused counts that
 * Tick subtracts. Call Reset before measuring, because the base and previous counts begin at 0.
 */
#include "engine/events/StopWatch.h"

#include "engine/platform/Clock.h"

StopWatch::StopWatch() : StopWatch(&platform::PerformanceCounter, platform::PerformanceFrequency()) {}

StopWatch::StopWatch(CounterSource source, std::int64_t frequency)
    : readCounter(source), secondsPerCount(1.0 / static_cast<double>(frequency)) {}

void StopWatch::Reset() {
    baseCount = readCounter();
    previousCount = baseCount;
    stopCount = 0;
    stoppedCount = 0;
    stopped = false;
}

void StopWatch::Stop() {
    if (stopped) return;
    stopCount = readCounter();
    stopped = true;
}

void StopWatch::Start() {
    const std::int64_t now = readCounter();
    if (!stopped) return;
    stoppedCount += now - stopCount;
    stopCount = 0;
    stopped = false;
}

// While stopped, previousCount stays put, so running time before the stop goes into the next
// running Tick. Tick at 100, Stop at 130, Start at 180, Tick at 200 gives 200 - 100 - 50 = 50
// counts.
void StopWatch::Tick() {
    if (stopped) {
        deltaTime = 0.0;
        return;
    }
    currentCount = readCounter();
    deltaTime = static_cast<double>(currentCount - previousCount - stoppedCount) * secondsPerCount;
    if (deltaTime < 0.0) deltaTime = 0.0;
    previousCount = currentCount;
    stoppedCount = 0;
}

double StopWatch::GetElapsedTime() {
    std::int64_t until = stopCount;
    if (!stopped) {
        currentCount = readCounter();
        until = currentCount;
    }
    return static_cast<double>(until - stoppedCount - baseCount) * secondsPerCount;
}
