#pragma once
// Keyboard and mouse input made up by the program (an input script), handed to the event source it
// came from (EventSource::MakeSyntheticInput), so that it takes exactly the way real input takes: the
// event source, the key table, the keyboard thread's polls, the controls and the game's mouse
// callbacks. On the desktop it travels as SDL's own events (engine/platform/sdl), headless straight
// into the headless source (engine/platform/headless).

#include <cstddef>
#include <string_view>

namespace platform {

/// Queues input for one window. Main thread; the input takes effect when the queue is next drained.
class SyntheticInput {
public:
    virtual ~SyntheticInput() = default;

    /// A key going down or up, by virtual-key code; false (nothing queued) for a code no key has.
    virtual bool Key(int virtualKey, bool down) = 0;
    /// Typed text, UTF-8, as one or more text events.
    virtual void Text(std::string_view utf8) = 0;
    /// The pointer moving to x, y in client pixels.
    virtual void MouseMove(int x, int y) = 0;
    /// The left or right button going down or up where the pointer last moved.
    virtual void MouseButton(bool left, bool down) = 0;
    /// The wheel turned by whole notches (above 0 away from the user) where the pointer last moved.
    virtual void Wheel(int notches) = 0;
    /// The window being closed by its user.
    virtual void Close() = 0;

    /// The longest piece of text one text event carries, in bytes (SDL's limit, kept headless too).
    static constexpr std::size_t kLongestTextPiece = 31;
    /// The length of the first text event's piece: at most kLongestTextPiece bytes, cut where no UTF-8
    /// sequence is split.
    static std::size_t TextPiece(std::string_view utf8);
    /// How many text events Text queues for this text.
    static std::size_t TextEvents(std::string_view utf8);

protected:
    SyntheticInput() = default;
    SyntheticInput(const SyntheticInput&) = delete;
    SyntheticInput& operator=(const SyntheticInput&) = delete;
};

} // namespace platform
