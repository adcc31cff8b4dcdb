#pragma once
// The engine's main window as the engine core sees it: placement, borders, full screen, the cursor and
// the picture's present (PresentTarget). The window system (Backend) makes it: the desktop's is in
// engine/platform/sdl (Window), a headless run's in engine/platform/headless (HeadlessWindow).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/platform/PresentTarget.h"
#include "engine/platform/WinTypes.h"

namespace platform {

struct WindowSettings {
    std::string title;                 ///< UTF-8 caption
    int width = 0;                     ///< client width in pixels
    int height = 0;                    ///< client height in pixels
    std::span<const std::byte> icon{}; ///< encoded image bytes (PNG), or empty for no icon
};

/// One top-level window with a client area of exactly the configured size. Main thread.
class GameWindow : public PresentTarget {
public:
    ~GameWindow() override = default;

    /// The engine's opaque handle of this window (its address).
    HWND GetHandle() const { return reinterpret_cast<HWND>(const_cast<GameWindow*>(this)); }
    /// The window system's id of the window, which its events carry.
    virtual std::uint32_t GetId() const = 0;
    virtual int GetClientWidth() const = 0;
    virtual int GetClientHeight() const = 0;

    /// Whether presents wait for the display's refresh (vertical sync); on by default.
    virtual void SetPresentPacing(bool verticalSync) = 0;
    /// Records that the render device was reset: the next Present returns false.
    virtual void MarkDeviceLost() = 0;

    /// The outer top-left corner (border included) in screen pixels.
    virtual POINT GetOuterPosition() const = 0;
    /// Moves the outer top-left corner to x, y without resizing.
    virtual void SetOuterPosition(int x, int y) = 0;
    /// Adds or removes the caption and border; the client size is kept.
    virtual void SetBordered(bool bordered) = 0;
    /// Switches the display to the width x height mode and the window to full screen. Returns false,
    /// with nothing changed, when no such mode exists or the window system refuses it.
    virtual bool EnterFullScreen(int width, int height) = 0;
    /// Back to the desktop mode and a window of the configured client size.
    virtual void LeaveFullScreen() = 0;
    /// Shows or hides the mouse cursor over the window.
    virtual void ShowCursor(bool shown) = 0;

protected:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
};

} // namespace platform
