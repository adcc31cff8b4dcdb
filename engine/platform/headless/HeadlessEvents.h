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
/// its first messages are WM_ACTIVATE (active) and WM_PAINT, as a shown window's are. Main thread,
/// except Invalidate and Post.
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
        bool posted = false;
        PostedMessage message{};
        Input input;
    };

    bool Take(Entry& entry);
    void Apply(const Input& input);
    void TakeGamepadEvents();

    GameWindow& window;
    Gamepads* gamepads;
    InputTranslator translator;
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Entry> queue; // under mutex
    std::atomic<bool> paintPending{false};
    bool quitPosted = false;
    int quitCode = 0;
};

} // namespace platform
