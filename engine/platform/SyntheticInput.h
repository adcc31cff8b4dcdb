#pragma once
// Keyboard and mouse input made up by the program (an input script), queued as the window system's
// own events, so that it takes exactly the way real input takes: the event pump, the key table, the
// keyboard thread's polls, the controls and the game's mouse callbacks. Implemented in
// engine/platform/sdl.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

class GameWindow;

/// Queues events for one window. Main thread; the events take effect when the queue is next drained.
class SyntheticInput {
public:
    explicit SyntheticInput(const GameWindow& window);

    /// A key going down or up, by virtual-key code; false (nothing queued) for a code no key has.
    bool Key(int virtualKey, bool down);
    /// Typed text, UTF-8, as one or more text events.
    void Text(std::string_view utf8);
    /// How many text events Text queues for this text (each carries at most 31 bytes).
    static std::size_t TextEvents(std::string_view utf8);
    /// The pointer moving to x, y in client pixels.
    void MouseMove(int x, int y);
    /// The left or right button going down or up where the pointer last moved.
    void MouseButton(bool left, bool down);
    /// The wheel turned by whole notches (above 0 away from the user) where the pointer last moved.
    void Wheel(int notches);
    /// The window being closed by its user.
    void Close();

private:
    std::uint32_t windowId;
    int pointerX = 0;
    int pointerY = 0;
    std::uint32_t buttons = 0; // the window system's button masks held
};

} // namespace platform
