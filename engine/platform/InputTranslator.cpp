/*
 * Turns plain input values into window messages and queues them in a deque, from which they are
 * taken oldest first. Key events also write the process's key table, and mouse events read Shift
 * and Ctrl back from it, so a key must be fed in before the mouse event it modifies. Held mouse
 * buttons and the focus state are kept here between events.
 */
#include "engine/platform/InputTranslator.h"

#include <algorithm>

#include "engine/platform/KeyMap.h"
#include "engine/platform/KeyTable.h"
#include "engine/platform/Utf8.h"

namespace platform {

namespace {
std::uint32_t ButtonBit(InputTranslator::Button button) {
    switch (button) {
    case InputTranslator::Button::Left:
        return MK_LBUTTON;
    case InputTranslator::Button::Right:
        return MK_RBUTTON;
    case InputTranslator::Button::Middle:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

// The shared modifier code stays down while the key on the other side is still held.
bool EitherSideHeld(int generic) {
    switch (generic) {
    case VK_SHIFT:
        return IsKeyDown(VK_LSHIFT) || IsKeyDown(VK_RSHIFT);
    case VK_CONTROL:
        return IsKeyDown(VK_LCONTROL) || IsKeyDown(VK_RCONTROL);
    default:
        return IsKeyDown(VK_LMENU) || IsKeyDown(VK_RMENU);
    }
}
} // namespace

WPARAM MouseKeyFlags(std::uint32_t buttons, bool shift, bool control) {
    WPARAM flags = buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    if (shift) flags |= MK_SHIFT;
    if (control) flags |= MK_CONTROL;
    return flags;
}

// The sided key is stored before the shared code is worked out, because that reads both sides from
// the table. With both Shifts held, letting go of the left one leaves VK_SHIFT down. The message
// carries the shared code, never the sided one.
void InputTranslator::Key(int scancode, bool down) {
    const int key = VirtualKeyFromScancode(scancode);
    if (key == 0) return;
    SetKeyDown(key, down);
    WPARAM reported = static_cast<WPARAM>(key);
    if (const int generic = GenericModifierKey(key); generic != 0) {
        SetKeyDown(generic, EitherSideHeld(generic));
        reported = static_cast<WPARAM>(generic);
    }
    Add(down ? WM_KEYDOWN : WM_KEYUP, reported, 0);
}

void InputTranslator::Text(std::string_view utf8) {
    for (const wchar_t character : FromUtf8(utf8)) Add(WM_CHAR, static_cast<WPARAM>(character), 1);
}

void InputTranslator::MouseMove(int x, int y) { Add(WM_MOUSEMOVE, MouseFlags(), MAKELPARAM(x, y)); }

void InputTranslator::MouseButton(Button button, bool down, int x, int y) {
    // The held bits change before the message is made, so a button's down message includes its own
    // flag and its up message does not. Middle changes only the flags; Other has bit 0 and changes
    // nothing.
    const std::uint32_t bit = ButtonBit(button);
    if (down) {
        buttons |= bit;
    } else {
        buttons &= ~bit;
    }
    UINT message = 0;
    if (button == Button::Left) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (button == Button::Right) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    if (message != 0) Add(message, MouseFlags(), MAKELPARAM(x, y));
}

void InputTranslator::Wheel(int notches, int x, int y) {
    if (notches == 0) return;
    // The distance travels in 16 signed bits.
    const int distance = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
    // The signed distance goes in the high word and the flags in the low. One notch back is -120,
    // which the cast to WORD makes 0xFF88, so its sign cannot spill past the word.
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(distance)) << 16) | MouseFlags();
    Add(WM_MOUSEWHEEL, wParam, MAKELPARAM(x, y));
}

void InputTranslator::Shown() {
    // Some desktops (a bare X server) never hand out the focus: a shown window counts as active unless it
    // is known to have lost the focus.
    if (!focusElsewhere) Add(WM_ACTIVATE, WA_ACTIVE, 0);
}

void InputTranslator::FocusGained() {
    focusElsewhere = false;
    Add(WM_ACTIVATE, WA_ACTIVE, 0);
}

void InputTranslator::FocusLost() {
    focusElsewhere = true;
    // Keys and buttons are cleared without up messages; the WA_INACTIVE message is the only one
    // queued.
    ReleaseAllKeys();
    buttons = 0;
    Add(WM_ACTIVATE, WA_INACTIVE, 0);
}

void InputTranslator::Add(UINT message, WPARAM wParam, LPARAM lParam) {
    pending.push_back({window, message, wParam, lParam});
}

bool InputTranslator::Take(PostedMessage& out) {
    if (pending.empty()) return false;
    out = pending.front();
    pending.pop_front();
    return true;
}

WPARAM InputTranslator::MouseFlags() const {
    return MouseKeyFlags(buttons, IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL));
}

} // namespace platform
