/*
 * Keeps the live state of a fixed set of controllers, fed by SDL events and read through atomics.
 * Handle takes one event at a time: it opens and closes pads, updates buttons and axes, and
 * reports only real button changes. Events reach it either from a caller's own loop or from
 * TakeQueuedEvents, which drains SDL's queue itself. A pad's number is its slot in the array,
 * while SDL names an open pad by instance id, and NumberOf maps the id to the number.
 */
#include "engine/platform/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The codes are SDL's own numbers, so events need no table.
static_assert(GAMEPAD_BUTTON_A == SDL_CONTROLLER_BUTTON_A && GAMEPAD_BUTTON_Y == SDL_CONTROLLER_BUTTON_Y);
static_assert(GAMEPAD_BUTTON_BACK == SDL_CONTROLLER_BUTTON_BACK && GAMEPAD_BUTTON_START == SDL_CONTROLLER_BUTTON_START);
static_assert(GAMEPAD_BUTTON_LEFT_STICK == SDL_CONTROLLER_BUTTON_LEFTSTICK);
static_assert(GAMEPAD_BUTTON_RIGHT_SHOULDER == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
static_assert(GAMEPAD_BUTTON_DPAD_UP == SDL_CONTROLLER_BUTTON_DPAD_UP);
static_assert(GAMEPAD_BUTTON_DPAD_RIGHT == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(GAMEPAD_AXIS_LEFT_X == SDL_CONTROLLER_AXIS_LEFTX && GAMEPAD_AXIS_RIGHT_Y == SDL_CONTROLLER_AXIS_RIGHTY);
static_assert(GAMEPAD_AXIS_LEFT_TRIGGER == SDL_CONTROLLER_AXIS_TRIGGERLEFT);
static_assert(GAMEPAD_AXIS_RIGHT_TRIGGER == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(GAMEPAD_AXIS_COUNT == SDL_CONTROLLER_AXIS_MAX);

bool InRange(int value, int count) { return value >= 0 && value < count; }

} // namespace

Gamepads::Gamepads() : started(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

Gamepads::~Gamepads() {
    for (Pad& pad : pads) {
        if (pad.controller != nullptr) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    }
    // SDL counts the starts of a subsystem, so only a successful start is paired with a quit.
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::TakeQueuedEvents(const std::function<void(const ButtonChange&)>& changed) {
    // Only the pads started SDL's events here; nothing else reads its queue, so nothing is left in it.
    if (!started) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ButtonChange changes[GAMEPAD_BUTTON_COUNT];
        const int count = Handle(&event, changes);
        for (int i = 0; i < count; ++i) changed(changes[i]);
    }
}

int Gamepads::Handle(const void* sdlEvent, ButtonChange (&changes)[GAMEPAD_BUTTON_COUNT]) {
    const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // On arrival the event carries a device index; the other controller events carry an
        // instance id.
        Open(event.cdevice.which);
        return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const auto number = NumberOf(event.cdevice.which)) return Close(pads[*number], *number, changes);
        return 0;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto number = NumberOf(event.cbutton.which);
        const int button = event.cbutton.button;
        if (!number || !InRange(button, GAMEPAD_BUTTON_COUNT)) return 0;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        const std::uint32_t bit = 1u << button;
        // Both operations return the mask from before, so the update and the test for a change
        // rest on one atomic step.
        const std::uint32_t before = down ? pads[*number].buttons.fetch_or(bit) : pads[*number].buttons.fetch_and(~bit);
        // Button 2 pressed while its bit (0b0100) is already set: before & bit is non-zero and
        // down is true, so nothing is reported.
        if (((before & bit) != 0) == down) return 0; // no change
        changes[0] = {*number, button, down};
        return 1;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (const auto number = NumberOf(event.caxis.which); number && InRange(event.caxis.axis, GAMEPAD_AXIS_COUNT))
            pads[*number].axes[event.caxis.axis].store(event.caxis.value);
        return 0;
    default:
        return 0;
    }
}

void Gamepads::Open(int deviceIndex) {
    // A pad that is open already (SDL reports the pads present at start once more) keeps its number.
    if (NumberOf(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    // The lowest free slot is taken, so a pad that comes back may get a different number; with
    // every slot in use the new device is ignored.
    const auto free = std::find_if(pads.begin(), pads.end(), [](const Pad& pad) { return pad.controller == nullptr; });
    if (free == pads.end()) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    free->controller = controller;
    free->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    free->buttons.store(0);
    for (auto& axis : free->axes) axis.store(0);
    // Set last, so that a reader who sees the new pad connected does not find buttons or axes left
    // from before.
    free->connected.store(true);
}

int Gamepads::Close(Pad& pad, int number, ButtonChange (&changes)[GAMEPAD_BUTTON_COUNT]) {
    pad.connected.store(false);
    // The mask is fetched and cleared in one step; each button held until now is then reported as
    // released, so that no listener keeps it pressed after the pad has gone.
    const std::uint32_t held = pad.buttons.exchange(0);
    for (auto& axis : pad.axes) axis.store(0);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    pad.controller = nullptr;
    pad.instance = -1;
    int count = 0;
    for (int button = 0; button < GAMEPAD_BUTTON_COUNT; ++button) {
        if ((held & (1u << button)) != 0) changes[count++] = {number, button, false};
    }
    return count;
}

std::optional<int> Gamepads::NumberOf(std::int32_t instance) const {
    // SDL uses -1 for a device it cannot identify, which must not match a pad.
    if (instance < 0) return std::nullopt;
    for (int number = 0; number < GAMEPAD_MAX_PADS; ++number) {
        if (pads[number].controller != nullptr && pads[number].instance == instance) return number;
    }
    return std::nullopt;
}

int Gamepads::Count() const {
    return static_cast<int>(
        std::count_if(pads.begin(), pads.end(), [](const Pad& pad) { return pad.connected.load(); }));
}

bool Gamepads::IsConnected(int pad) const { return InRange(pad, GAMEPAD_MAX_PADS) && pads[pad].connected.load(); }

bool Gamepads::IsButtonHeld(int pad, int button) const {
    if (!IsConnected(pad) || !InRange(button, GAMEPAD_BUTTON_COUNT)) return false;
    return (pads[pad].buttons.load() & (1u << button)) != 0;
}

double Gamepads::Axis(int pad, int axis) const {
    if (!IsConnected(pad) || !InRange(axis, GAMEPAD_AXIS_COUNT)) return 0;
    // Sticks rest at 0 in -32768 to 32767; triggers at 0 in 0 to 32767.
    const double raw = std::clamp(pads[pad].axes[axis].load() / 32767.0, -1.0, 1.0);
    // -32768 / 32767 is slightly below -1, hence the clamp. What lies beyond the dead zone is
    // stretched to the full range, so the value rises from 0 at its edge without a jump: were
    // kDeadZone 0.25, a raw -0.5 would give 0.25 / 0.75 with the sign put back, about -0.33.
    const double beyond = std::abs(raw) - kDeadZone;
    if (beyond <= 0) return 0;
    return std::copysign(std::min(beyond / (1 - kDeadZone), 1.0), raw);
}

} // namespace platform
