#pragma once
// Messages posted to the main thread from any thread. They travel in the queue of the event source the
// main loop takes its events from, so that the loop waiting for events wakes up for them as for the
// window's own events: SDL's queue on the desktop (engine/platform/sdl), the headless event source's
// own queue in a headless run.

#include "engine/platform/WinTypes.h"

namespace platform {

struct PostedMessage {
    HWND target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

/// Queues a message for the main thread's loop. Returns false when the queue refused it (no event
/// source is running, or its queue is full). Any thread.
bool PostMessageToMainThread(const PostedMessage& message);

/// A queue that takes the posted messages instead of SDL's (a headless run's event source).
class PostedMessageQueue {
public:
    /// Queues the message and wakes the loop; false when it was refused. Any thread.
    virtual bool Post(const PostedMessage& message) = 0;

protected:
    virtual ~PostedMessageQueue() = default;
};

/// From now on posted messages go to `queue` instead of SDL's queue. Any thread.
void RoutePostedMessages(PostedMessageQueue* queue);
/// When posted messages go to `queue`, they go to SDL's queue again. Returns when no post into `queue`
/// is under way any more, so that it may be destroyed. Any thread.
void EndRoute(PostedMessageQueue* queue);

/// Queues the message in SDL's queue as an SDL user event; false when SDL refused it (its events not
/// started, or the queue full). Any thread.
bool PostToDesktopQueue(const PostedMessage& message);

/// The SDL event type that carries posted messages (registered on first use).
UINT PostedMessageEventType();

/// Turns a taken SDL user event (its data1/data2/code fields) back into the posted message; false when
/// the event is not one of ours. `event` is the window system's event (an SDL event). Main thread.
bool DecodePostedMessage(const void* event, PostedMessage& out);

} // namespace platform
