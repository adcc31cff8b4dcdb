#pragma once
// The process's clocks, all on the monotonic steady clock, or on the frame clock while a run is driven
// frame by frame (FrameClock.h).

#include <cstdint>

#include "engine/platform/WinTypes.h"

namespace platform {

/// Milliseconds since an arbitrary fixed point; wraps like a 32-bit tick count. Any thread.
DWORD GetTickCount();

/// The high-resolution counter, in ticks of PerformanceFrequency() per second. Any thread.
std::int64_t PerformanceCounter();

/// Ticks of PerformanceCounter() per second (never 0). Any thread.
std::int64_t PerformanceFrequency();

} // namespace platform
