/*
 * Builds SDL events from key, text, pointer, wheel and close calls, each stamped with the window
 * id read at construction. Pointer position and held buttons are kept between calls, as pushed
 * events don't update SDL's own mouse state, so a move has to come before the click or wheel turn
 * meant to land there.
 */
#include "engine/platform/sdl/PushedInput.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/GameWindow.h"
#include "engine/platform/KeyMap.h"

namespace platform {

// Leaves one byte of the event's text array for the terminating zero, which the zeroed event
// supplies.
static_assert(SyntheticInput::kLongestTextPiece == SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);

PushedInput::PushedInput(const GameWindow& window) : windowId(window.GetId()) {}

bool PushedInput::Key(int virtualKey, bool down) {
    const int scancode = ScancodeFromVirtualKey(virtualKey);
    if (scancode == 0) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    // SDL returns 0 for an event that a filter dropped and a negative value on error; both count
    // as failure.
    return SDL_PushEvent(&event) == 1;
}

void PushedInput::Text(std::string_view utf8) {
    while (!utf8.empty()) {
        // The loop ends only if each piece takes at least one byte.
        const std::size_t length = TextPiece(utf8);
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        std::memcpy(event.text.text, utf8.data(), length);
        SDL_PushEvent(&event);
        utf8.remove_prefix(length);
    }
}

void PushedInput::MouseMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    // Worked out before the stored position is overwritten: a move to 10, 5 and then to 12, 4
    // gives 2, -1.
    event.motion.xrel = x - pointerX;
    event.motion.yrel = y - pointerY;
    pointerX = x;
    pointerY = y;
    SDL_PushEvent(&event);
}

void PushedInput::MouseButton(bool left, bool down) {
    const Uint8 button = left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    // Later moves carry this mask: left (1) and right (4) held give 5, and releasing left leaves
    // 4.
    if (down) {
        buttons |= SDL_BUTTON(button);
    } else {
        buttons &= ~SDL_BUTTON(button);
    }
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = pointerX;
    event.button.y = pointerY;
    SDL_PushEvent(&event);
}

void PushedInput::Wheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = notches;
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = pointerX;
    event.wheel.mouseY = pointerY;
    SDL_PushEvent(&event);
}

void PushedInput::Close() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

} // namespace platform
