#pragma once
// The wait between two presents that keeps them to a display's refresh rate, for windows where nothing
// else does (window surfaces, drivers that ignore vertical sync, a headless run's window).

#include <chrono>

namespace platform {

/// One window's schedule of presents. A present that falls far behind starts a new schedule rather than
/// rushing to catch up. Main thread.
class RefreshPacer {
public:
    /// The schedule starts now.
    RefreshPacer() : next(std::chrono::steady_clock::now()) {}

    /// Returns one refresh period at `rate` Hz after the previous present's turn (at once when that has
    /// passed). `floorOnly`: a renderer that paces itself waits as well, so only nine tenths of a period
    /// are kept here, and the two waits never add up.
    void Wait(int rate, bool floorOnly);

private:
    std::chrono::steady_clock::time_point next;
};

} // namespace platform
