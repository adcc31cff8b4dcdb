#pragma once
// The clock of a run that is driven frame by frame: while it runs, the process's clocks (Clock.h)
// read the frame time instead of the steady clock, so everything timed follows the frames.

#include <cstdint>

namespace platform {

/// One process-wide frame time in nanoseconds. Start, Stop and AdvanceTo belong to the main thread;
/// IsRunning and Now may be read from any thread.
class FrameClock {
public:
    /// From now on the clocks read the frame time, which starts at 0.
    static void Start();
    /// Back to the steady clock.
    static void Stop();
    static bool IsRunning();
    /// Moves the frame time forward to `nanoseconds`; an earlier time is ignored.
    static void AdvanceTo(std::int64_t nanoseconds);
    /// The frame time in nanoseconds (0 while stopped).
    static std::int64_t Now();
};

} // namespace platform
