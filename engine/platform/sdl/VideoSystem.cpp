/*
 * Prepares the process for SDL's video, starts it, then checks which driver SDL settled on. The
 * returned object stands for one subsystem reference, given back by its destructor.
 */
#include "engine/platform/sdl/VideoSystem.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/sdl/SessionBus.h"
#include "engine/platform/sdl/X11ErrorFilter.h"

namespace platform {

namespace {
bool DriverWasAskedFor() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A variable set to an empty string counts as not asking.
    return asked != nullptr && *asked != '\0';
}
} // namespace

std::unique_ptr<VideoSystem> VideoSystem::Start(std::string& error) {
    // Before the video starts, so that SDL's X11 video passes its errors on to the filter.
    X11ErrorFilter::Install();
    SessionBus::AvoidNeedlessStart();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    // Created before the display check so that refusing an invisible driver also shuts the video
    // down, through the destructor.
    std::unique_ptr<VideoSystem> video(new VideoSystem());
    if (!video->HasRealDisplay() && !DriverWasAskedFor()) {
        error = "no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset or cannot be opened)";
        return nullptr;
    }
    return video;
}

VideoSystem::~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool VideoSystem::IsHeadlessDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool VideoSystem::HasRealDisplay() const { return !IsHeadlessDriver(SDL_GetCurrentVideoDriver()); }

} // namespace platform
