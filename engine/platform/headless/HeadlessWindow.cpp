#include "engine/platform/headless/HeadlessWindow.h"

#include "engine/platform/Settings.h"

namespace platform {

HeadlessWindow::HeadlessWindow(const WindowSettings& settings)
    : clientWidth(settings.width), clientHeight(settings.height), position{(kDisplayWidth - settings.width) / 2,
                                                                           (kDisplayHeight - settings.height) / 2} {
    // There is no present path to choose, but a value that is not understood is still said, as on the
    // desktop.
    static_cast<void>(Settings::Process().Choice(Setting::Present));
}

bool HeadlessWindow::Present(const std::uint32_t* argbPixels, int stride) { return Pace(argbPixels, stride); }

bool HeadlessWindow::PresentRects(const std::uint32_t* argbPixels, int stride, std::span<const RECT>) {
    return Pace(argbPixels, stride);
}

// Nothing else paces here, so every present, the whole picture or some rectangles, waits a whole period.
bool HeadlessWindow::Pace(const std::uint32_t* argbPixels, int stride) {
    if (deviceLost) return false;
    if (argbPixels == nullptr || stride < clientWidth * 4) return true;
    if (pacing) pacer.Wait(kRefreshRate, false);
    return true;
}

POINT HeadlessWindow::GetOuterPosition() const { return fullScreen ? POINT{0, 0} : position; }

bool HeadlessWindow::EnterFullScreen(int width, int height) {
    if (width != kDisplayWidth || height != kDisplayHeight) return false;
    fullScreen = true;
    return true;
}

} // namespace platform
