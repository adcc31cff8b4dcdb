#pragma once
// The engine's main window on SDL: creation, the picture's present path, placement, borders, display
// modes and full screen, and the cursor.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/platform/GameWindow.h"
#include "engine/platform/RefreshPacer.h"
#include "engine/platform/WinTypes.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class VideoSystem;

/// One top-level window, captioned, not resizable, with a client area of exactly the configured size,
/// centred on the primary display.
/// Main thread, except where a function says otherwise.
class Window : public GameWindow {
public:
    /// Starts the video system and creates and shows the window. The picture goes through an accelerated
    /// renderer where the machine has a hardware one, else through the window surface; the environment
    /// variable ZUMVO_PRESENT=renderer or =surface forces one (a renderer that cannot be made falls back
    /// to the surface), and any other non-empty value gets a line on standard error. Returns null on
    /// failure with a one-line cause in `error`: SDL could not start, the window could not be made, or
    /// there is no real display (SDL fell back to an invisible driver that nobody asked for through
    /// SDL_VIDEODRIVER).
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);

    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// SDL's window id, which the window's events carry. The window makes itself the owner of the
    /// message boxes while it exists.
    std::uint32_t GetId() const override { return windowId; }
    int GetClientWidth() const override { return clientWidth; }
    int GetClientHeight() const override { return clientHeight; }

    /// Shows one picture of GetClientWidth() x GetClientHeight() pixels, 32-bit premultiplied ARGB as Cairo's
    /// ARGB32 lays it out (little-endian BGRA bytes), `stride` bytes from one row to the next. With
    /// pacing on, returns no sooner than one display refresh after the previous present. Returns false
    /// when the device is lost (the render device was reset, or the window has no surface any more);
    /// true otherwise. A null picture, or a stride shorter than one row, shows nothing.
    bool Present(const std::uint32_t* argbPixels, int stride) override;
    /// As Present, but only the rectangles of the picture (client pixels, clamped to the client area)
    /// change on the screen; with none, nothing is shown and only the pacing waits.
    bool PresentRects(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects) override;
    /// Whether presents wait for the display's refresh (vertical sync); on by default.
    void SetPresentPacing(bool verticalSync) override;
    /// Records that SDL reported a render device reset: the next Present returns false.
    void MarkDeviceLost() override { deviceLost = true; }
    /// Whether presents go through an accelerated renderer (else through the window surface).
    bool IsAccelerated() const { return renderer != nullptr; }

    /// The outer top-left corner (border included) in screen pixels.
    POINT GetOuterPosition() const override;
    /// Moves the outer top-left corner to x, y without resizing.
    void SetOuterPosition(int x, int y) override;
    /// Left and top border sizes the window manager reports (0, 0 without borders or manager).
    POINT GetBorderSize() const;
    /// Adds or removes the caption and border; the client size is kept.
    void SetBordered(bool bordered) override;
    /// Whether the caption and border are on. The engine only sets them; the window's tests read them
    /// back here, as a window manager's frame is not visible to SDL's dummy driver.
    bool IsBordered() const;

    /// Whether the primary display lists a mode of exactly width x height pixels. EnterFullScreen makes
    /// the same search; this one lets the tests check the display's modes apart from a switch.
    static bool HasDisplayMode(int width, int height);
    /// Switches the display to the width x height mode and the window to full screen. Returns false,
    /// with nothing changed, when no such mode exists or SDL refuses it.
    bool EnterFullScreen(int width, int height) override;
    /// Back to the desktop mode and a window of the configured client size.
    void LeaveFullScreen() override;

    /// Shows or hides the mouse cursor (SDL's cursor is the process's, over every window).
    void ShowCursor(bool shown) override;
    /// Whether the cursor is shown. The engine keeps its own display count and only sets the cursor;
    /// its tests read SDL's state back here to see that the count reached it.
    static bool IsCursorShown();

private:
    Window() = default;
    bool Open(const WindowSettings& settings, std::string& error);
    SDL_Window* CreateHidden(const std::string& title, std::uint32_t flags) const;
    void SetIcon(std::span<const std::byte> icon);
    void ChoosePresentPath();
    bool PresentToRenderer(const std::uint32_t* argbPixels, int stride);
    bool PresentToSurface(const std::uint32_t* argbPixels, int stride);
    bool PresentRectsToRenderer(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects);
    bool PresentRectsToSurface(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects);
    /// `nothingShown`: the frame presented nothing, so no renderer waited for the refresh either.
    void WaitForRefresh(bool nothingShown);

    std::unique_ptr<VideoSystem> video;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::uint32_t windowId = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool pacing = true;
    bool rendererPaces = false;
    bool deviceLost = false;
    RefreshPacer pacer;
    mutable POINT knownBorder{0, 0}; // the frame's left and top, once a window manager reported them
};

} // namespace platform
