#pragma once
// A headless run's event source: no window system's queue, only the input the run makes up (its input
// script) and the messages posted to the main thread, in one queue in the order they arrived.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/EventSource.h"
#include "engine/platform/InputTranslator.h"

namespace platform {

class Gamepads;
class GameWindow;

/// While one exists, PostMessageToMainThread posts into it. The window counts as shown from the start:
/// its first messages are WM_ACTIVATE (active) and, in the next drain, WM_PAINT, as a shown window's
/// are. As with SDL's queue, a drain (Poll until it returns false) ends at what was queued when it
/// began: whatever arrives meanwhile, a message a handler posts included, waits for the next one. Main
/// thread, except Invalidate and Post.
class HeadlessEvents : public EventSource, public PostedMessageQueue {
public:
    /// One piece of made-up input, as the window system would have reported it.
    struct Input {
        enum class Kind { Shown, Key, Text, MouseMove, MouseButton, Wheel, Close };
        Kind kind = Kind::Shown;
        int scancode = 0;                                               // Key
        bool down = false;                                              // Key, MouseButton
        std::string text;                                               // Text: one piece, UTF-8
        InputTranslator::Button button = InputTranslator::Button::Left; // MouseButton
        int x = 0;                                                      // MouseMove, MouseButton, Wheel: client pixels
        int y = 0;
        int notches = 0; // Wheel
    };

    /// With `gamepads`, their events (the one thing taken from SDL's queue) become WM_GAMEPADBUTTON
    /// messages; the pads must outlive the source.
    HeadlessEvents(GameWindow& window, Gamepads* gamepads);
    /// Posted messages go to SDL's queue again.
    ~HeadlessEvents() override;

    bool Poll(PostedMessage& out) override;
    /// Blocks until input or a posted message arrives (gamepads do not wake it).
    void Wait() override;
    void PostQuit(int code) override;
    void Invalidate() override;
    /// Input queued straight into this source (HeadlessInput).
    std::unique_ptr<SyntheticInput> MakeSyntheticInput() override;
    /// Never refuses. Any thread.
    bool Post(const PostedMessage& message) override;

    /// Queues made-up input after everything queued so far.
    void Queue(Input input);

private:
    struct Entry {
        enum class Kind { Posted, Input, EndOfDrain };
        Kind kind = Kind::EndOfDrain;
        PostedMessage message{};
        Input input;
    };

    /// The next entry of this drain; false at the end of the drain (or when nothing is queued).
    bool Take(Entry& entry);
    void Apply(const Input& input);
    void TakeGamepadEvents();

    GameWindow& window;
    Gamepads* gamepads;
    InputTranslator translator;
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Entry> queue; // under mutex
    bool endQueued = false;  // an EndOfDrain entry is in the queue (under mutex)
    std::atomic<bool> paintPending{false};
    bool quitPosted = false;
    int quitCode = 0;
};

} // namespace platform
