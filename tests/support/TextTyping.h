#pragma once
// Types text the way a keyboard delivers it: SDL text input events, taken off SDL's queue by the
// engine's event pump and handed on as the window's messages, so a test of typing goes through the
// route real typed text takes.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/platform/MessageQueue.h"

namespace platform {
class EventPump;
class Window;
} // namespace platform

namespace testing_support {

class TextTyping {
public:
    /// Receives each keyboard message (WM_CHAR, WM_KEYDOWN, WM_KEYUP) that the pump makes of the typed
    /// events.
    using Delivery = std::function<void(const platform::PostedMessage&)>;

    /// Opens a small window on SDL's video driver (dummy in unit tests) for the pump. By default the
    /// messages go to the engine's window procedure, as the engine's loop hands them on. Main thread.
    explicit TextTyping(Delivery deliver = {});
    ~TextTyping();
    TextTyping(const TextTyping&) = delete;
    TextTyping& operator=(const TextTyping&) = delete;

    /// Pushes the UTF-8 text as SDL_TEXTINPUT events (in pieces of whole characters, as SDL splits long
    /// input) and delivers every keyboard message the pump makes of them. Returns the number of
    /// characters delivered (one WM_CHAR each).
    int Type(std::string_view utf8);

private:
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::EventPump> pump;
    Delivery deliver;
};

} // namespace testing_support
