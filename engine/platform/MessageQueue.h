#pragma once
// Messages posted to the main thread from any thread, and the hidden targets (windows without a
// picture, like a sound's notification window) that receive them there.

#include <functional>

#include "engine/platform/WinTypes.h"

namespace platform {

struct PostedMessage {
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

using MessageTargetProc = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

/// Queues a message for the main thread's loop (an SDL user event). Returns false when the queue
/// refused it (SDL not initialised or full). Any thread.
bool PostMessageToMainThread(const PostedMessage& message);

/// The SDL event type that carries posted messages (registered on first use).
UINT PostedMessageEventType();

/// Turns a taken SDL user event (its data1/data2/code fields) back into the posted message; false when
/// the event is not one of ours. `event` is an SDL_Event*. Main thread.
bool DecodePostedMessage(const void* event, PostedMessage& out);

/// Creates a hidden target that receives posted messages through `proc`. Main thread.
HWND CreateMessageTarget(MessageTargetProc proc);

/// Destroys a hidden target; messages still queued for it are dropped when taken. Main thread.
void DestroyMessageTarget(HWND target);

/// Hands a posted message to its hidden target. Returns false (and does nothing) when the target is not
/// a live hidden target: a message for a target that is gone is dropped. Main thread.
bool DeliverToMessageTarget(const PostedMessage& message);

} // namespace platform
