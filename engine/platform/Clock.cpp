/*
 * Reads the time from the frame clock while it runs and from the steady clock otherwise, choosing
 * anew on each call.
 */
#include "engine/platform/Clock.h"

#include <chrono>

#include "engine/platform/FrameClock.h"

namespace platform {

using SteadyClock = std::chrono::steady_clock;

DWORD GetTickCount() {
    // Nanoseconds become milliseconds, and the cast to 32 bits wraps after about 49.7 days.
    if (FrameClock::IsRunning()) return static_cast<DWORD>(FrameClock::Now() / 1'000'000);
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch());
    return static_cast<DWORD>(since.count());
}

std::int64_t PerformanceCounter() {
    if (FrameClock::IsRunning()) {
        // Converted to steady clock ticks so that PerformanceFrequency holds for both clocks.
        return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::nanoseconds(FrameClock::Now())).count();
    }
    return SteadyClock::now().time_since_epoch().count();
}

std::int64_t PerformanceFrequency() {
    return static_cast<std::int64_t>(SteadyClock::period::den / SteadyClock::period::num);
}

} // namespace platform
