#pragma once
// The main thread's queue: SDL's events for the main window, translated into the engine's Windows
// messages, interleaved with the messages posted to the main thread, in the order they arrived.
// Implemented in engine/platform/sdl.

#include <atomic>
#include <cstdint>
#include <deque>

#include "engine/platform/MessageQueue.h"
#include "engine/platform/WinTypes.h"

namespace platform {

class Gamepads;
class GameWindow;

/// Takes events from SDL and hands them out one message at a time. Besides the messages it updates the
/// key table from key events and releases every key when the window loses the focus. Main thread,
/// except Invalidate.
class EventPump {
public:
    /// With `gamepads`, controller events update them and their button changes become WM_GAMEPADBUTTON
    /// messages; the pads must outlive the pump.
    explicit EventPump(GameWindow& window, Gamepads* gamepads = nullptr);
    /// Frees the posted messages still queued.
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Takes the next message: translated window events carry the window's handle as target, posted
    /// messages their own. Once PostQuit was called and nothing else waits, yields WM_QUIT (target null,
    /// wParam the code). Returns false when the queue is empty.
    bool Poll(PostedMessage& out);
    /// Blocks, using no processor time, until an event or a posted message arrives.
    void Wait();
    /// Asks for WM_QUIT with this code once the queue is drained.
    void PostQuit(int code);
    /// Queues one WM_PAINT for the window unless one is already waiting. Any thread.
    void Invalidate();

private:
    void Translate(const void* sdlEvent);
    void TranslateWindowEvent(const void* sdlEvent);
    void TranslateKey(int scancode, bool down);
    void TranslateMouseButton(int button, bool down, int x, int y);
    /// Vertical notches (positive away from the user) at client x, y; horizontal ones are dropped.
    void TranslateWheel(int notches, int x, int y);
    void TranslateGamepad(const void* sdlEvent);
    void Add(UINT message, WPARAM wParam, LPARAM lParam);
    WPARAM MouseFlags() const;

    GameWindow& window;
    Gamepads* gamepads;
    std::deque<PostedMessage> pending;
    std::atomic<bool> paintPending{false};
    std::uint32_t buttons = 0; // MK_ button bits held, as the events have told
    bool focusElsewhere = false;
    bool quitPosted = false;
    int quitCode = 0;
};

/// The MK_ bits for the held buttons (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON in `buttons`) and modifiers.
WPARAM MouseKeyFlags(std::uint32_t buttons, bool shift, bool control);

} // namespace platform
