#pragma once
// Messages posted to the main thread from any thread. They travel in the window system's event queue
// (SDL's, in engine/platform/sdl), so that the loop waiting for events wakes up for them as for the
// window's own events.

#include "engine/platform/WinTypes.h"

namespace platform {

struct PostedMessage {
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

/// Queues a message for the main thread's loop (an SDL user event). Returns false when the queue
/// refused it (SDL not initialised or full). Any thread.
bool PostMessageToMainThread(const PostedMessage& message);

/// The SDL event type that carries posted messages (registered on first use).
UINT PostedMessageEventType();

/// Turns a taken SDL user event (its data1/data2/code fields) back into the posted message; false when
/// the event is not one of ours. `event` is the window system's event (an SDL event). Main thread.
bool DecodePostedMessage(const void* event, PostedMessage& out);

} // namespace platform
