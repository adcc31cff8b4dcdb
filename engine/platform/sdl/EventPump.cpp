#include "engine/platform/EventPump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/Gamepads.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/KeyTable.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/sdl/Window.h"

namespace platform {

namespace {
std::uint32_t ButtonBit(int button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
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

EventPump::EventPump(GameWindow& target, Gamepads* pads) : window(target), gamepads(pads) {}

EventPump::~EventPump() {
    const Uint32 type = PostedMessageEventType();
    SDL_Event event;
    PostedMessage dropped{};
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) > 0) DecodePostedMessage(&event, dropped);
}

bool EventPump::Poll(PostedMessage& out) {
    SDL_Event event;
    while (pending.empty() && SDL_PollEvent(&event) != 0) {
        if (DecodePostedMessage(&event, out)) {
            if (out.message == WM_PAINT && out.target == window.GetHandle()) paintPending.store(false);
            return true;
        }
        Translate(&event);
    }
    if (!pending.empty()) {
        out = pending.front();
        pending.pop_front();
        return true;
    }
    if (!quitPosted) return false;
    out = PostedMessage{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
    return true;
}

void EventPump::Wait() {
    if (pending.empty() && !quitPosted) SDL_WaitEvent(nullptr);
}

void EventPump::PostQuit(int code) {
    if (quitPosted) return;
    quitPosted = true;
    quitCode = code;
}

void EventPump::Invalidate() {
    if (paintPending.exchange(true)) return;
    if (!PostMessageToMainThread({window.GetHandle(), WM_PAINT, 0, 0})) paintPending.store(false);
}

void EventPump::Add(UINT message, WPARAM wParam, LPARAM lParam) {
    pending.push_back({window.GetHandle(), message, wParam, lParam});
}

WPARAM EventPump::MouseFlags() const { return MouseKeyFlags(buttons, IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL)); }

void EventPump::Translate(const void* sdlEvent) {
    const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
    switch (event.type) {
    case SDL_QUIT:
        Add(WM_DESTROY, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == window.GetId()) TranslateWindowEvent(sdlEvent);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.windowID == window.GetId() || event.key.windowID == 0)
            TranslateKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        for (const wchar_t character : FromUtf8(event.text.text)) Add(WM_CHAR, static_cast<WPARAM>(character), 1);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID != window.GetId()) break;
        Add(WM_MOUSEMOVE, MouseFlags(), MAKELPARAM(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID != window.GetId()) break;
        TranslateMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.windowID != window.GetId()) break;
        // A flipped wheel (natural scrolling) reports the other way round.
        TranslateWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y,
                       event.wheel.mouseX, event.wheel.mouseY);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        TranslateGamepad(sdlEvent);
        break;
    case SDL_RENDER_DEVICE_RESET:
        window.MarkDeviceLost();
        break;
    default:
        break;
    }
}

void EventPump::TranslateWindowEvent(const void* sdlEvent) {
    const auto& event = static_cast<const SDL_Event*>(sdlEvent)->window;
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
        // Some desktops (a bare X server) never hand out the focus: a shown window counts as active
        // unless it is known to have lost the focus.
        if (!focusElsewhere) Add(WM_ACTIVATE, WA_ACTIVE, 0);
        Invalidate();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusElsewhere = false;
        Add(WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focusElsewhere = true;
        ReleaseAllKeys();
        buttons = 0;
        Add(WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Without a compositor the uncovered part shows whatever lay over it: the kept picture goes
        // back at once, also while the loop is paused.
        Add(WM_EXPOSED, 0, 0);
        Invalidate();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        Add(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(window.GetClientWidth(), window.GetClientHeight()));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Add(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Add(WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.GetClientWidth(), window.GetClientHeight()));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Add(WM_DESTROY, 0, 0);
        break;
    default:
        break;
    }
}

void EventPump::TranslateKey(int scancode, bool down) {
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

void EventPump::TranslateMouseButton(int button, bool down, int x, int y) {
    const std::uint32_t bit = ButtonBit(button);
    if (down) {
        buttons |= bit;
    } else {
        buttons &= ~bit;
    }
    UINT message = 0;
    if (button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    if (message != 0) Add(message, MouseFlags(), MAKELPARAM(x, y));
}

void EventPump::TranslateWheel(int notches, int x, int y) {
    if (notches == 0) return;
    // The distance travels in 16 signed bits.
    const int distance = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(distance)) << 16) | MouseFlags();
    Add(WM_MOUSEWHEEL, wParam, MAKELPARAM(x, y));
}

void EventPump::TranslateGamepad(const void* sdlEvent) {
    if (gamepads == nullptr) return;
    Gamepads::ButtonChange changes[GAMEPAD_BUTTON_COUNT];
    const int count = gamepads->Handle(sdlEvent, changes);
    for (int i = 0; i < count; ++i)
        Add(WM_GAMEPADBUTTON, static_cast<WPARAM>(changes[i].pad),
            MAKELPARAM(changes[i].button, changes[i].down ? 1 : 0));
}

} // namespace platform
