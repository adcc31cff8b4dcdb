#include "engine/platform/MessageQueue.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {
// A posted message travels in an SDL user event: code holds the message, data1 the target, and data2
// points at a heap copy of the parameters, which the taker frees.
struct Parameters {
    WPARAM wParam;
    LPARAM lParam;
};

std::map<HWND, MessageTargetProc>& Targets() {
    static std::map<HWND, MessageTargetProc> targets;
    return targets;
}
std::uintptr_t nextTarget = 0x10000;
} // namespace

UINT PostedMessageEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool PostMessageToMainThread(const PostedMessage& message) {
    const Uint32 type = PostedMessageEventType();
    if (type == static_cast<Uint32>(-1)) return false;
    SDL_Event event{};
    event.type = type;
    event.user.code = static_cast<Sint32>(message.message);
    event.user.data1 = message.target;
    event.user.data2 = new Parameters{message.wParam, message.lParam};
    if (SDL_PushEvent(&event) != 1) {
        delete static_cast<Parameters*>(event.user.data2);
        return false;
    }
    return true;
}

bool DecodePostedMessage(const void* sdlEvent, PostedMessage& out) {
    const auto* event = static_cast<const SDL_Event*>(sdlEvent);
    if (event->type != PostedMessageEventType()) return false;
    const std::unique_ptr<Parameters> parameters(static_cast<Parameters*>(event->user.data2));
    out.target = static_cast<HWND>(event->user.data1);
    out.message = static_cast<UINT>(event->user.code);
    out.wParam = parameters ? parameters->wParam : 0;
    out.lParam = parameters ? parameters->lParam : 0;
    return true;
}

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
