/*
 * Shows a simple SDL box over the owner window, if one has been set, and tells beforehand whether
 * a display is likely to be there. The owner is set separately and kept in an atomic, since a box
 * may be shown from any thread.
 */
#include "engine/platform/sdl/DesktopMessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

#include "engine/platform/sdl/VideoSystem.h"

namespace platform {

namespace {
std::atomic<SDL_Window*> owner{nullptr};
} // namespace

SystemMessageBox& SystemMessageBox::Desktop() {
    static DesktopMessageBox desktop;
    return desktop;
}

bool DesktopMessageBox::CanShow() const {
    if (VideoSystem::IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    // A variable that is set but empty counts as no display.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool DesktopMessageBox::Show(const std::string& caption, const std::string& text, bool error) {
    const Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    return SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), owner.load()) == 0;
}

void SetSystemMessageBoxOwner(void* window) { owner.store(static_cast<SDL_Window*>(window)); }

} // namespace platform
