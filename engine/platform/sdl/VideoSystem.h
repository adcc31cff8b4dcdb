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

    ~VideoSystem();
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    /// Whether the driver shows windows on a real display.
    bool HasRealDisplay() const;
    /// Whether a video driver name (as SDL_VIDEODRIVER gives it) is one that shows nothing: "dummy"
    /// or "offscreen". False for null. Any thread.
    static bool IsHeadlessDriver(const char* driver);

private:
    VideoSystem() = default;
};

} // namespace platform
