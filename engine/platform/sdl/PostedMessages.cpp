#include "engine/platform/PostedMessages.h"

#include <SDL.h>

#include <memory>

namespace platform {

namespace {
// A posted message travels in an SDL user event: code holds the message, data1 the target, and data2
// points at a heap copy of the parameters, which the taker frees.
struct Parameters {
    WPARAM wParam;
    LPARAM lParam;
};
} // namespace

UINT PostedMessageEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool PostToDesktopQueue(const PostedMessage& message) {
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

} // namespace platform
