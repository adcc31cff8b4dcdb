/*
 * Picks the starter for the requested kind; any kind but Headless gets the desktop's.
 */
#include "engine/platform/Backend.h"

namespace platform {

std::unique_ptr<Backend> Backend::Start(Kind kind) {
    return kind == Kind::Headless ? StartHeadlessBackend() : StartDesktopBackend();
}

} // namespace platform
