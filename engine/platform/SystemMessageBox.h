#pragma once
// The desktop's own message box; the implementation is on SDL (engine/platform/sdl).

#include <string>

namespace platform {

/// Whether a box can be shown at all: a display to show it on (DISPLAY or WAYLAND_DISPLAY is set) and
/// a video driver that shows windows (not the dummy or offscreen one). Any thread.
bool CanShowSystemMessageBox();

/// Shows a modal box with the warning or error icon, the caption and the text (UTF-8), owned by the
/// window set with SetSystemMessageBoxOwner. Returns when the user closes it; false when SDL could not
/// show it. Any thread (SDL's simple box may be shown before video starts).
bool ShowSystemMessageBox(const std::string& caption, const std::string& text, bool error);

/// The window (the window layer's native handle) that owns the boxes, or null. Main thread.
void SetSystemMessageBoxOwner(void* window);

} // namespace platform
