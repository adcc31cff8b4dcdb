/*
 * Takes events off SDL's queue and delivers those that decode as posted messages; other events it
 * takes are dropped. Drain and Until both deliver, while WaitForQueued only looks, so what it
 * finds still has to be taken by one of them.
 */
#include "tests/support/PostedMessagePump.h"

#include <SDL.h>

#include <thread>

#include "engine/platform/MessageQueue.h"

namespace testing_support {

namespace {
void Deliver(const SDL_Event& event) {
    platform::PostedMessage message{};
    if (platform::DecodePostedMessage(&event, message)) platform::DeliverToMessageTarget(message);
}
} // namespace

PostedMessagePump::PostedMessagePump() { SDL_InitSubSystem(SDL_INIT_EVENTS); }

PostedMessagePump::~PostedMessagePump() {
    // Must come before the subsystem is released, which may discard what is still queued.
    Drain();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int PostedMessagePump::Drain() {
    int taken = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Deliver(event);
        ++taken;
    }
    return taken;
}

bool PostedMessagePump::Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    SDL_Event event;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // The short wait lets the loop ask done() again even when no event arrives.
        if (SDL_WaitEventTimeout(&event, 5)) Deliver(event);
    }
    return done();
}

bool PostedMessagePump::WaitForQueued(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const Uint32 type = platform::PostedMessageEventType();
    while (std::chrono::steady_clock::now() < deadline) {
        SDL_PumpEvents();
        SDL_Event event;
        // SDL_PEEKEVENT leaves the event in the queue.
        if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, type, type) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace testing_support
