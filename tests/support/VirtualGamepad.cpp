/*
 * Drives one SDL virtual joystick: the constructor attaches and opens it, the setters write to the
 * open handle, and Unplug closes and detaches it. A null handle means nothing is plugged in and
 * turns the setters and Unplug into no-ops.
 */
#include "tests/support/VirtualGamepad.h"

#include <SDL.h>

namespace testing_support {

void VirtualGamepad::AllowWithoutFocus() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }

VirtualGamepad::VirtualGamepad() {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) return;
    joystick = SDL_JoystickOpen(device);
    // The instance ID stays with this device while indices shift, so Unplug can find it again.
    if (joystick != nullptr) instance = SDL_JoystickInstanceID(joystick);
}

VirtualGamepad::~VirtualGamepad() { Unplug(); }

void VirtualGamepad::SetButton(int button, bool down) {
    if (joystick != nullptr) SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualGamepad::SetAxis(int axis, std::int16_t value) {
    if (joystick != nullptr) SDL_JoystickSetVirtualAxis(joystick, axis, value);
}

void VirtualGamepad::Unplug() {
    if (joystick == nullptr) return;
    SDL_JoystickClose(joystick);
    // Cleared so that the destructor's Unplug returns at once after an explicit one.
    joystick = nullptr;
    // Detaching takes the device index, which moves as other joysticks come and go.
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == instance) {
            SDL_JoystickDetachVirtual(device);
            break;
        }
    }
    instance = -1;
}

} // namespace testing_support
