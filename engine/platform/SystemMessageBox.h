#pragma once
// The window system's own message box: the desktop's (engine/platform/sdl) or, in a headless run, one
// that shows nothing (engine/platform/headless). The window system in use (Backend) chooses which.
// ShowMessageBox (MessageBox.h) writes every message's line and decides whether a box is shown.

#include <string>

namespace platform {

/// One kind of message box. Any thread.
class SystemMessageBox {
public:
    virtual ~SystemMessageBox() = default;

    /// Whether a box can be shown at all; when not, a message is its line on standard error alone and
    /// returns at once, as after OK.
    virtual bool CanShow() const = 0;
    /// Shows a modal box with the warning or error icon, the caption and the text (UTF-8). Returns when
    /// the user closes it; false when it could not be shown.
    virtual bool Show(const std::string& caption, const std::string& text, bool error) = 0;

    /// The box in use: the one installed, else the desktop's.
    static SystemMessageBox& Current();
    /// Makes `box` the one in use until another is installed; null gives the desktop's again. The box
    /// must stay alive while it is installed. Main thread.
    static void Install(SystemMessageBox* box);
    /// The desktop's: shown when there is a display to show it on (DISPLAY or WAYLAND_DISPLAY is set)
    /// and a video driver that shows windows (not the dummy or offscreen one); SDL's simple box, which
    /// may be shown before video starts, owned by the window set with SetSystemMessageBoxOwner.
    static SystemMessageBox& Desktop();

protected:
    SystemMessageBox() = default;
    SystemMessageBox(const SystemMessageBox&) = delete;
    SystemMessageBox& operator=(const SystemMessageBox&) = delete;
};

/// The window (the desktop window layer's native handle) that owns the desktop's boxes, or null. Main
/// thread.
void SetSystemMessageBoxOwner(void* window);

} // namespace platform
