#include "engine/platform/Backend.h"

namespace platform {

std::unique_ptr<Backend> Backend::Start(Kind kind) {
    // A headless run is the desktop's window system on SDL's invisible driver (WindowSettings::headless).
    static_cast<void>(kind);
    return StartDesktopBackend();
}

} // namespace platform
