/*
 * Turns SDL's queue into a stream of Windows-style messages, one per Poll. A posted message is
 * decoded and returned directly; any other event goes through Translate into the translator's own
 * queue, which Poll empties before it reads SDL again, so the order is kept. One SDL event may
 * yield no message or several. The quit request and the paint flag live outside both queues:
 * WM_QUIT is made up once nothing else is waiting, and paintPending keeps repeated invalidations
 * down to one queued WM_PAINT.
 */
#include "engine/platform/sdl/EventPump.h"

#include <SDL.h>

#include "engine/platform/GameWindow.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/sdl/PushedInput.h"

namespace platform {

namespace {
InputTranslator::Button ButtonOf(int button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return InputTranslator::Button::Left;
    case SDL_BUTTON_RIGHT:
        return InputTranslator::Button::Right;
    case SDL_BUTTON_MIDDLE:
        return InputTranslator::Button::Middle;
    default:
        return InputTranslator::Button::Other;
    }
}
} // namespace

EventPump::EventPump(GameWindow& target, Gamepads* pads)
    : window(target), gamepads(pads), translator(target.GetHandle()) {}

// SDL's queue is not owned by the pump, so only events of the posted type are taken out; decoding
// each into a throwaway message releases what it carries.
EventPump::~EventPump() {
    const Uint32 type = PostedMessageEventType();
    SDL_Event event;
    PostedMessage dropped{};
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) > 0) DecodePostedMessage(&event, dropped);
}

bool EventPump::Poll(PostedMessage& out) {
    SDL_Event event;
    while (translator.IsEmpty() && SDL_PollEvent(&event) != 0) {
        if (DecodePostedMessage(&event, out)) {
            // The flag is cleared before the paint is handled, so an Invalidate during painting
            // queues another paint instead of being lost.
            if (out.message == WM_PAINT && out.target == window.GetHandle()) paintPending.store(false);
            return true;
        }
        Translate(&event);
    }
    if (translator.Take(out)) return true;
    // Reached only with nothing left in either queue. quitPosted is never cleared, so every later
    // Poll that finds nothing else returns WM_QUIT again.
    if (!quitPosted) return false;
    out = PostedMessage{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
    return true;
}

void EventPump::Wait() {
    // The null argument leaves the event in SDL's queue for Poll. Waiting with a translated
    // message or a quit already at hand could block although Poll has something to return.
    if (translator.IsEmpty() && !quitPosted) SDL_WaitEvent(nullptr);
}

void EventPump::PostQuit(int code) {
    // The first exit code wins.
    if (quitPosted) return;
    quitPosted = true;
    quitCode = code;
}

void EventPump::Invalidate() {
    // Three calls before the next paint post one message: the first exchange returns false, the
    // others true. A failed post resets the flag, or no later call would try again.
    if (paintPending.exchange(true)) return;
    if (!PostMessageToMainThread({window.GetHandle(), WM_PAINT, 0, 0})) paintPending.store(false);
}

std::unique_ptr<SyntheticInput> EventPump::MakeSyntheticInput() { return std::make_unique<PushedInput>(window); }

void EventPump::Translate(const void* sdlEvent) {
    const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
    switch (event.type) {
    case SDL_QUIT:
        // Closing is only announced here; Poll makes WM_QUIT after PostQuit.
        translator.Add(WM_DESTROY, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == window.GetId()) TranslateWindowEvent(sdlEvent);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Window id 0 means that no window had the focus; such keys are still taken.
        if (event.key.windowID == window.GetId() || event.key.windowID == 0)
            translator.Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        translator.Text(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID != window.GetId()) break;
        translator.MouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID != window.GetId()) break;
        translator.MouseButton(ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                               event.button.y);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.windowID != window.GetId()) break;
        // A flipped wheel (natural scrolling) reports the other way round.
        translator.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y,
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
        translator.Shown();
        Invalidate();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        translator.FocusGained();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        translator.FocusLost();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Without a compositor the uncovered part shows whatever lay over it: the kept picture goes
        // back at once, also while the loop is paused.
        translator.Add(WM_EXPOSED, 0, 0);
        Invalidate();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Width goes in the low word and height in the high one, as WM_SIZE has them.
        translator.Add(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(window.GetClientWidth(), window.GetClientHeight()));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        translator.Add(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        translator.Add(WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.GetClientWidth(), window.GetClientHeight()));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        translator.Add(WM_DESTROY, 0, 0);
        break;
    default:
        break;
    }
}

void EventPump::TranslateGamepad(const void* sdlEvent) {
    if (gamepads == nullptr) return;
    // Room for every button at once, since removing a pad releases all those still held.
    Gamepads::ButtonChange changes[GAMEPAD_BUTTON_COUNT];
    const int count = gamepads->Handle(sdlEvent, changes);
    // Button 3 pressed on pad 1 gives wParam 1 and lParam 0x00010003.
    for (int i = 0; i < count; ++i)
        translator.Add(WM_GAMEPADBUTTON, static_cast<WPARAM>(changes[i].pad),
                       MAKELPARAM(changes[i].button, changes[i].down ? 1 : 0));
}

} // namespace platform
