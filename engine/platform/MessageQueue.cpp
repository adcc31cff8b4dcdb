/*
 * Maps made-up handles to procedures: a message is delivered by looking up its target, and one
 * whose handle has left the map is not delivered.
 */
#include "engine/platform/MessageQueue.h"

#include <cstdint>
#include <map>
#include <utility>

namespace platform {

namespace {
std::map<HWND, MessageTargetProc>& Targets() {
    static std::map<HWND, MessageTargetProc> targets;
    return targets;
}
// Only counts up, so a message still queued for a destroyed target cannot reach one created later.
std::uintptr_t nextTarget = 0x10000;
} // namespace

HWND CreateMessageTarget(MessageTargetProc proc) {
    HWND handle = reinterpret_cast<HWND>(nextTarget++);
    Targets().emplace(handle, std::move(proc));
    return handle;
}

void DestroyMessageTarget(HWND target) { Targets().erase(target); }

bool DeliverToMessageTarget(const PostedMessage& message) {
    const auto found = Targets().find(message.target);
    if (found == Targets().end()) return false;
    // A copy, so the target may destroy itself while it handles the message.
    MessageTargetProc proc = found->second;
    proc(message.message, message.wParam, message.lParam);
    return true;
}

} // namespace platform
