/*
 * Holds the process-wide table of held keys as one atomic flag per code, and tells a single
 * observer of each key down, repeats included. Key ups and the release of all keys do not call it.
 */
#include "engine/platform/KeyTable.h"

#include <array>
#include <atomic>
#include <mutex>

namespace platform {

namespace {
std::array<std::atomic<bool>, kKeyCount> keys{};

std::mutex observerMutex;
std::function<void()> keyDownObserver;

bool InRange(int virtualKey) { return virtualKey >= 0 && virtualKey < kKeyCount; }
} // namespace

bool IsKeyDown(int virtualKey) { return InRange(virtualKey) && keys[virtualKey].load(std::memory_order_acquire); }

void SetKeyDown(int virtualKey, bool down) {
    if (!InRange(virtualKey)) return;
    // Stored before the observer runs, so it sees the key as down. The observer must not set a key
    // down or replace itself, since the mutex is not recursive.
    keys[virtualKey].store(down, std::memory_order_release);
    if (!down) return;
    // Called under the lock, so an observer being removed is never called afterwards.
    std::lock_guard lock(observerMutex);
    if (keyDownObserver) keyDownObserver();
}

void SetKeyDownObserver(std::function<void()> observer) {
    std::lock_guard lock(observerMutex);
    keyDownObserver = std::move(observer);
}

void ReleaseAllKeys() {
    for (auto& key : keys) key.store(false, std::memory_order_release);
}

} // namespace platform
