#pragma once
// The gamepads connected to the machine, through SDL's game-controller layer (engine/platform/sdl).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/platform/GamepadCodes.h"

namespace platform {

/// Opens every game controller that SDL reports, gives it the lowest free pad number (kept while it
/// stays connected) and keeps its buttons and axes as its events report them. Fed by the event pump on
/// the main thread; read from any thread.
class Gamepads {
public:
    /// A button that went down or up, or was let go because its pad was unplugged.
    struct ButtonChange {
        int pad;    ///< the pad's number
        int button; ///< GAMEPAD_BUTTON_...
        bool down;  ///< went down (true) or up
    };

    /// Starts SDL's game-controller subsystem; a machine where it cannot start has no pads. The pads
    /// connected already arrive as device events on the next poll.
    Gamepads();
    /// Closes the pads and stops the subsystem.
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Takes in one SDL event. Controller events change the state; the button changes they cause are
    /// written to `changes` (at most GAMEPAD_BUTTON_COUNT) and counted in the result. Other events: 0.
    int Handle(const void* sdlEvent, ButtonChange (&changes)[GAMEPAD_BUTTON_COUNT]);

    /// For an event source that does not read SDL's queue (a headless run's): takes every event waiting
    /// there, as Handle does, and hands each button change to `changed`. Main thread.
    void TakeQueuedEvents(const std::function<void(const ButtonChange&)>& changed);

    /// The number of pads connected now.
    int Count() const;
    bool IsConnected(int pad) const;
    /// False for a pad or a button out of range, or a pad not connected.
    bool IsButtonHeld(int pad, int button) const;
    /// Sticks -1 to 1, triggers 0 to 1, with readings within the dead zone of rest as 0 and the rest of
    /// the range stretched to reach 1; 0 for a pad or an axis out of range, or a pad not connected.
    double Axis(int pad, int axis) const;

    /// The share of an axis's range around its rest that reads as rest: wear makes a released stick
    /// rest off its centre.
    static constexpr double kDeadZone = 0.1;

private:
    struct Pad {
        void* controller = nullptr; // the open game controller; main thread only
        std::int32_t instance = -1; // SDL's joystick instance id; main thread only
        std::atomic<bool> connected{false};
        std::atomic<std::uint32_t> buttons{0}; // bit per button code
        std::array<std::atomic<std::int16_t>, GAMEPAD_AXIS_COUNT> axes{};
    };

    void Open(int deviceIndex);
    /// Releases the held buttons into `changes` and frees the pad's number.
    int Close(Pad& pad, int number, ButtonChange (&changes)[GAMEPAD_BUTTON_COUNT]);
    std::optional<int> NumberOf(std::int32_t instance) const;

    std::array<Pad, GAMEPAD_MAX_PADS> pads;
    bool started = false;
};

} // namespace platform
