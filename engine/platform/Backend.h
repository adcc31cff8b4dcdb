#pragma once
// The window system a run works with, chosen once at start: the desktop's (SDL, engine/platform/sdl)
// or none at all (headless, engine/platform/headless). The engine core makes its window and its event
// source through it and talks to them only through their interfaces (GameWindow, EventSource).

#include <memory>
#include <string>

namespace platform {

class EventSource;
class Gamepads;
class GameWindow;
struct WindowSettings;

/// One window system. While a headless one exists, the process's clipboard is one kept in the
/// process and its message boxes only write their line; the desktop's leaves both to the desktop.
/// Main thread; at most one headless one at a time.
class Backend {
public:
    enum class Kind { Desktop, Headless };

    /// Starts the window system of this kind.
    static std::unique_ptr<Backend> Start(Kind kind);
    virtual ~Backend() = default;

    /// Creates and shows the main window; null on failure with a one-line cause in `error`.
    virtual std::unique_ptr<GameWindow> CreateGameWindow(const WindowSettings& settings, std::string& error) = 0;
    /// The event source of `window`, which must outlive it. With `gamepads`, their button changes
    /// become WM_GAMEPADBUTTON messages; the pads must outlive the source.
    virtual std::unique_ptr<EventSource> CreateEventSource(GameWindow& window, Gamepads* gamepads) = 0;

protected:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
};

/// The desktop's window system (engine/platform/sdl).
std::unique_ptr<Backend> StartDesktopBackend();
/// A headless run's window system (engine/platform/headless).
std::unique_ptr<Backend> StartHeadlessBackend();

} // namespace platform
