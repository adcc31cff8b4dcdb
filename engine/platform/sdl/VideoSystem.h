#pragma once
// SDL's video subsystem, held for as long as a window needs it.

#include <memory>
#include <string>

namespace platform {

/// One reference to SDL's video (and event) subsystem. Main thread.
class VideoSystem {
public:
    /// Starts SDL's video. Returns null with a one-line cause in `error` when SDL cannot start, or when
    /// it fell back to an invisible driver (offscreen, dummy) that SDL_VIDEODRIVER did not ask for: a
    /// window nobody can see is a window that could not be created.
    static std::unique_ptr<VideoSystem> Start(std::string& error);
    /// Starts SDL's video on its dummy driver whatever the environment says, for a run without a window
    /// on any display (no X server or compositor is contacted). Null with the cause when SDL cannot start.
    static std::unique_ptr<VideoSystem> StartHeadless(std::string& error);

    ~VideoSystem();
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    /// Whether the driver shows windows on a real display.
    bool HasRealDisplay() const;

private:
    VideoSystem() = default;
    bool headless = false;
};

} // namespace platform
