#include "engine/platform/Clock.h"

#include <chrono>

namespace platform {

using SteadyClock = std::chrono::steady_clock;

DWORD GetTickCount() {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch());
    return static_cast<DWORD>(since.count());
}

std::int64_t PerformanceCounter() { return SteadyClock::now().time_since_epoch().count(); }

std::int64_t PerformanceFrequency() {
    return static_cast<std::int64_t>(SteadyClock::period::den / SteadyClock::period::num);
}

} // namespace platform
