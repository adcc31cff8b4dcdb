#pragma once
// A gamepad without hardware: one of SDL's virtual joysticks, laid out as a game controller.

#include <cstdint>

struct _SDL_Joystick;

namespace testing_support {

/// Plugs a virtual game controller in (SDL's joystick subsystem must be running, as the engine's
/// gamepads start it) and unplugs it when destroyed or on Unplug. What it is set to reaches the
/// program at SDL's next event poll. Main thread.
class VirtualGamepad {
public:
    /// Lets pads be read while no window has the keyboard focus, as under the dummy video driver.
    static void AllowWithoutFocus();

    VirtualGamepad();
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    bool Plugged() const { return joystick != nullptr; }
    /// Sets a button (GAMEPAD_BUTTON_...) down or up.
    void SetButton(int button, bool down);
    /// Sets an axis (GAMEPAD_AXIS_...) to SDL's raw value, -32768 to 32767.
    void SetAxis(int axis, std::int16_t value);
    void Unplug();

private:
    _SDL_Joystick* joystick = nullptr;
    int instance = -1;
};

} // namespace testing_support
