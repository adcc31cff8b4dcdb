#pragma once
// The desktop's window system: the window and its events on SDL.

#include "engine/platform/Backend.h"

namespace platform {

/// Main thread.
class DesktopBackend : public Backend {
public:
    DesktopBackend() = default;

    std::unique_ptr<GameWindow> CreateGameWindow(const WindowSettings& settings, std::string& error) override;
    std::unique_ptr<EventSource> CreateEventSource(GameWindow& window, Gamepads* gamepads) override;
};

} // namespace platform
