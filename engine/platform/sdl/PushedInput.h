#pragma once
// Input made up by the program, pushed into SDL's queue as SDL's own events for one window, where the
// desktop's event source (EventPump) takes it as it takes real input.

#include <cstdint>

#include "engine/platform/SyntheticInput.h"

namespace platform {

class GameWindow;

/// Main thread.
class PushedInput : public SyntheticInput {
public:
    explicit PushedInput(const GameWindow& window);

    bool Key(int virtualKey, bool down) override;
    void Text(std::string_view utf8) override;
    void MouseMove(int x, int y) override;
    void MouseButton(bool left, bool down) override;
    void Wheel(int notches) override;
    void Close() override;

private:
    std::uint32_t windowId;
    int pointerX = 0;
    int pointerY = 0;
    std::uint32_t buttons = 0; // SDL's button masks held
};

} // namespace platform
