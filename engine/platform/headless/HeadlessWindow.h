#pragma once
// A headless run's main window: shown nowhere. The picture stays in the canvas (captures read it
// there); presents only keep the display's pace. It answers placement and full screen as a window
// alone on one display of 1024 x 768 pixels without a window manager would.

#include <cstdint>
#include <span>

#include "engine/platform/GameWindow.h"
#include "engine/platform/RefreshPacer.h"

namespace platform {

/// Main thread.
class HeadlessWindow : public GameWindow {
public:
    /// The display's size, its only mode.
    static constexpr int kDisplayWidth = 1024;
    static constexpr int kDisplayHeight = 768;
    /// The pace of presents while pacing is on.
    static constexpr int kRefreshRate = 60;

    /// Centred on the display.
    explicit HeadlessWindow(const WindowSettings& settings);

    std::uint32_t GetId() const override { return kWindowId; }
    int GetClientWidth() const override { return clientWidth; }
    int GetClientHeight() const override { return clientHeight; }

    /// Shows nothing; with pacing on, returns no sooner than one refresh after the previous present.
    /// False once the device was marked lost.
    bool Present(const std::uint32_t* argbPixels, int stride) override;
    bool PresentRects(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects) override;
    void SetPresentPacing(bool verticalSync) override { pacing = verticalSync; }
    void MarkDeviceLost() override { deviceLost = true; }

    /// The display's origin while full screen, else where it was put (no border).
    POINT GetOuterPosition() const override;
    void SetOuterPosition(int x, int y) override { position = POINT{x, y}; }
    void SetBordered(bool on) override { bordered = on; }
    /// Only the display's own size is a mode.
    bool EnterFullScreen(int width, int height) override;
    void LeaveFullScreen() override { fullScreen = false; }
    void ShowCursor(bool shown) override { cursorShown = shown; }

    bool IsBordered() const { return bordered; }
    bool IsCursorShown() const { return cursorShown; }

private:
    static constexpr std::uint32_t kWindowId = 1;

    bool Pace(const std::uint32_t* argbPixels, int stride);

    int clientWidth;
    int clientHeight;
    POINT position{0, 0};
    bool pacing = true;
    bool deviceLost = false;
    bool bordered = true;
    bool fullScreen = false;
    bool cursorShown = true;
    RefreshPacer pacer;
};

} // namespace platform
