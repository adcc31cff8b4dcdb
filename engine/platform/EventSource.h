#pragma once
// The main thread's queue as the engine core sees it: the window system's events for the main window,
// translated into the engine's Windows messages, interleaved with the messages posted to the main
// thread, in the order they arrived. The desktop's source reads SDL's queue (engine/platform/sdl,
// EventPump); a headless run's is fed by the input a script makes up (engine/platform/headless).

#include <memory>

#include "engine/platform/PostedMessages.h"

namespace platform {

class SyntheticInput;

/// Hands out the main window's messages one at a time; they update the key table (from key events) and
/// release every key when the window loses the focus. Main thread, except Invalidate.
class EventSource {
public:
    virtual ~EventSource() = default;

    /// Takes the next message: the window's own carry the window's handle as target, posted messages
    /// their own. Once PostQuit was called and nothing else waits, yields WM_QUIT (target null, wParam
    /// the code). Returns false when the queue is empty.
    virtual bool Poll(PostedMessage& out) = 0;
    /// Blocks, using no processor time, until an event or a posted message arrives.
    virtual void Wait() = 0;
    /// Asks for WM_QUIT with this code once the queue is drained.
    virtual void PostQuit(int code) = 0;
    /// Queues one WM_PAINT for the window unless one is already waiting. Any thread.
    virtual void Invalidate() = 0;
    /// Input made up by the program (an input script) that this source hands out exactly as it hands
    /// out the window system's own. It must not outlive the source.
    virtual std::unique_ptr<SyntheticInput> MakeSyntheticInput() = 0;

protected:
    EventSource() = default;
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
};

} // namespace platform
