/*
 * Supplies the SDL implementations behind the Backend interface. The event source keeps the window
 * it is given by reference, so the window must be created first and outlive it.
 */
#include "engine/platform/sdl/DesktopBackend.h"

#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/Window.h"

namespace platform {

std::unique_ptr<Backend> StartDesktopBackend() { return std::make_unique<DesktopBackend>(); }

std::unique_ptr<GameWindow> DesktopBackend::CreateGameWindow(const WindowSettings& settings, std::string& error) {
    return Window::Create(settings, error);
}

std::unique_ptr<EventSource> DesktopBackend::CreateEventSource(GameWindow& window, Gamepads* gamepads) {
    return std::make_unique<EventPump>(window, gamepads);
}

} // namespace platform
