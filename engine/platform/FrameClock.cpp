/*
 * Keeps the frame time and its running flag in atomics for readers on any thread; starting zeroes
 * the time before raising the flag, and advancing only moves it forward.
 */
#include "engine/platform/FrameClock.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> running{false};
std::atomic<std::int64_t> now{0};
} // namespace

void FrameClock::Start() {
    now.store(0);
    running.store(true);
}

void FrameClock::Stop() {
    running.store(false);
    now.store(0);
}

bool FrameClock::IsRunning() { return running.load(); }

void FrameClock::AdvanceTo(std::int64_t nanoseconds) {
    if (nanoseconds > now.load()) now.store(nanoseconds);
}

std::int64_t FrameClock::Now() { return now.load(); }

} // namespace platform
