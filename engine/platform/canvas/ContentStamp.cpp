#include "engine/platform/canvas/ContentStamp.h"

#include <atomic>

namespace platform {

std::uint64_t ContentStamp::NewIdentity() {
    // Atomic because resources may be made on any thread, even though they are drawn on the main one.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace platform
