/*
 * Sleeps until a deadline that moves on by one period per call, so a late wake-up shortens the
 * next wait.
 */
#include "engine/platform/RefreshPacer.h"

#include <thread>

namespace platform {

void RefreshPacer::Wait(int rate, bool floorOnly) {
    using Clock = std::chrono::steady_clock;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (floorOnly) period = period * 9 / 10;
    const auto now = Clock::now();
    next += period;
    if (next <= now) {
        // At 50 Hz, 15 ms past the new deadline keeps the schedule; 25 ms restarts it.
        if (now - next > period) next = now;
        return;
    }
    std::this_thread::sleep_until(next);
}

} // namespace platform
