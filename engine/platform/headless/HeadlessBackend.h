#pragma once
// The window system of a headless run (ZUMVO_HEADLESS=1): no display, no window system at all. The
// window is HeadlessWindow, its events HeadlessEvents; while the backend exists the clipboard is kept
// in the process, message boxes only write their line, and sound plays into silent sinks.

#include "engine/platform/Backend.h"
#include "engine/platform/headless/ProcessClipboard.h"

namespace platform {

/// Main thread; one at a time.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    /// The desktop's clipboard, message boxes and sound devices again.
    ~HeadlessBackend() override;

    /// Never fails.
    std::unique_ptr<GameWindow> CreateGameWindow(const WindowSettings& settings, std::string& error) override;
    std::unique_ptr<EventSource> CreateEventSource(GameWindow& window, Gamepads* gamepads) override;

private:
    ProcessClipboard clipboard;
};

} // namespace platform
