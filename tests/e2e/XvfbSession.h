#pragma once
// A private X server (Xvfb, optionally with the openbox window manager) for end-to-end tests, and the
// X tools that look at it and type into it: xdotool, xwininfo, xprop, ImageMagick's import.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"

namespace e2e {

struct WindowGeometry {
    std::string id;
    int x = 0; ///< client area, absolute
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The frame a window manager put around a window: left, right, top, bottom.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; ///< 3 bytes per pixel, rows top to bottom
    /// The pixel as 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
};

/// The environment changes that put a program on this present path ("renderer" or "surface"). On the
/// renderer path the leak check of sanitizer builds is off: Mesa's software OpenGL driver is unloaded at
/// exit with blocks of its own still allocated, and once it is gone the checker can no longer tell
/// whose they are, so no suppression by library name (tests/sanitizers/lsan.supp) takes them out.
Environment PresentPathEnvironment(const std::string& path);

class XvfbSession {
public:
    /// Whether Xvfb and the X tools the tests drive it with are installed.
    static bool ToolsInstalled();
    /// Starts an X server with one screen of width x height pixels on a free display, and openbox on it
    /// when `windowManager`. Returns null (with the cause in `error`) when either does not come up.
    static std::unique_ptr<XvfbSession> Start(int width, int height, bool windowManager, std::string& error);
    /// Ends the window manager and the server, each with its process group.
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    /// What a program needs to run on this server: its DISPLAY, and no headless SDL driver.
    Environment ClientEnvironment() const;
    /// Starts a program on this server.
    std::optional<Process> Launch(const std::vector<std::string>& arguments) const;
    /// Starts a program on this server with these further changes to its environment.
    std::optional<Process> Launch(const std::vector<std::string>& arguments, const Environment& changes) const;
    /// Runs an X tool on this server to its end; its output, or nothing when it failed.
    std::optional<std::string> Tool(const std::vector<std::string>& arguments) const;

    /// Waits up to `limit` for a window with exactly this title and returns its client geometry.
    std::optional<WindowGeometry> FindWindow(const std::string& title, std::chrono::milliseconds limit) const;
    /// The window's client geometry now.
    std::optional<WindowGeometry> Geometry(const std::string& id) const;
    /// The window manager's frame around the window (its _NET_FRAME_EXTENTS), zero when it has none.
    FrameExtents Frame(const std::string& id) const;
    /// Gives the window the keyboard focus and waits until it has it.
    bool Focus(const std::string& id) const;
    /// Presses a key (an X key name such as "Left"), holds it `held` long, releases it.
    bool HoldKey(const std::string& key, std::chrono::milliseconds held) const;
    /// Closes the window the way a user does under a window manager, with Alt+F4, and waits until it is
    /// gone. Openbox now and then drops a shortcut that arrives just after a window was activated, so a
    /// window still there after a second gets the keys again (three times at most).
    bool CloseWithAltF4(const std::string& id) const;
    /// Sends a key combination at once, e.g. "alt+F4".
    bool Key(const std::string& keys) const;
    /// The whole screen's pixels.
    std::optional<Screenshot> Capture() const;
    /// Saves the whole screen as a PNG, for a person to look at when a test fails.
    void SaveScreen(const std::string& path) const;

private:
    XvfbSession() = default;
    /// Starts openbox and waits until it manages the windows mapped from then on.
    bool StartWindowManager(std::string& error);
    bool WaitForWindowManager(std::chrono::milliseconds limit) const;

    std::optional<Process> server;
    std::optional<Process> windowManager;
    std::string display;
    bool managed = false;
    int screenWidth = 0;
    int screenHeight = 0;
};

} // namespace e2e
