#include "engine/platform/KeyTable.h"

#include <array>
#include <atomic>

namespace platform {

namespace {
std::array<std::atomic<bool>, kKeyCount> keys{};

bool InRange(int virtualKey) { return virtualKey >= 0 && virtualKey < kKeyCount; }
} // namespace

bool IsKeyDown(int virtualKey) { return InRange(virtualKey) && keys[virtualKey].load(std::memory_order_acquire); }

void SetKeyDown(int virtualKey, bool down) {
    if (InRange(virtualKey)) keys[virtualKey].store(down, std::memory_order_release);
}

void ReleaseAllKeys() {
    for (auto& key : keys) key.store(false, std::memory_order_release);
}

} // namespace platform
