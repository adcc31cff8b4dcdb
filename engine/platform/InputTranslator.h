#pragma once
// The window system's input, as plain values, turned into the engine's Windows messages for one window.
// Both event sources (the desktop's in engine/platform/sdl, the headless one in engine/platform/headless)
// translate through it, so that scripted input reaches a game exactly as a keyboard and a mouse do.

#include <cstdint>
#include <deque>
#include <string_view>

#include "engine/platform/PostedMessages.h"
#include "engine/platform/WinTypes.h"

namespace platform {

/// Keeps the state the messages carry (buttons held, where the focus is), updates the key table from
/// key events and releases every key when the window loses the focus. The messages wait here, in the
/// order they were made, until taken. Main thread.
class InputTranslator {
public:
    enum class Button { Left, Right, Middle, Other };

    /// Messages go to `window`, the window's handle.
    explicit InputTranslator(HWND target) : window(target) {}

    /// A key at this scancode (a USB HID usage id) going down or up; keys without a code give nothing.
    void Key(int scancode, bool down);
    /// One piece of typed text, UTF-8: one WM_CHAR for each character.
    void Text(std::string_view utf8);
    void MouseMove(int x, int y);
    void MouseButton(Button button, bool down, int x, int y);
    /// Vertical notches (positive away from the user) at client x, y.
    void Wheel(int notches, int x, int y);
    /// The window was shown: active unless it is known to have lost the focus.
    void Shown();
    void FocusGained();
    void FocusLost();
    /// Any other message for the window.
    void Add(UINT message, WPARAM wParam, LPARAM lParam);

    /// Takes the oldest message; false when none waits.
    bool Take(PostedMessage& out);
    bool IsEmpty() const { return pending.empty(); }

private:
    WPARAM MouseFlags() const;

    HWND window;
    std::deque<PostedMessage> pending;
    std::uint32_t buttons = 0; // MK_ button bits held, as the events have told
    bool focusElsewhere = false;
};

/// The MK_ bits for the held buttons (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON in `buttons`) and modifiers.
WPARAM MouseKeyFlags(std::uint32_t buttons, bool shift, bool control);

} // namespace platform
