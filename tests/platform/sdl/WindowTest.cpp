// The SDL window on the dummy video driver, whose one display mode is 1024 x 768.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/sdl/Window.h"

namespace {

std::unique_ptr<platform::Window> Open(int width, int height) {
    std::string error;
    auto window = platform::Window::Create({"Test", width, height, {}}, error);
    EXPECT_TRUE(window) << error;
    return window;
}

TEST(Window, HasTheConfiguredClientSizeAndABorder) {
    const auto window = Open(320, 200);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetClientWidth(), 320);
    EXPECT_EQ(window->GetClientHeight(), 200);
    EXPECT_TRUE(window->IsBordered());
    EXPECT_EQ(window->GetHandle(), reinterpret_cast<HWND>(window.get()));
}

TEST(Window, PresentsAPictureWithAndWithoutPacing) {
    const auto window = Open(64, 32);
    ASSERT_TRUE(window);
    std::vector<std::uint32_t> pixels(64 * 32, 0xFFFFFFFFu);
    window->SetPresentPacing(false);
    EXPECT_TRUE(window->Present(pixels.data(), 64 * 4));
    window->SetPresentPacing(true);
    EXPECT_TRUE(window->Present(pixels.data(), 64 * 4));
    // A row shorter than the window is refused without touching memory beyond it.
    EXPECT_TRUE(window->Present(pixels.data(), 16));
}

TEST(Window, ALostDeviceFailsEveryLaterPresent) {
    const auto window = Open(16, 16);
    ASSERT_TRUE(window);
    std::vector<std::uint32_t> pixels(16 * 16);
    window->MarkDeviceLost();
    EXPECT_FALSE(window->Present(pixels.data(), 16 * 4));
    EXPECT_FALSE(window->Present(pixels.data(), 16 * 4));
}

TEST(Window, FullScreenNeedsADisplayModeOfExactlyTheSize) {
    const auto refused = Open(500, 700);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(platform::Window::HasDisplayMode(1024, 768));
    EXPECT_FALSE(platform::Window::HasDisplayMode(500, 700));
    EXPECT_FALSE(platform::Window::HasDisplayMode(1024, 767));
    EXPECT_FALSE(refused->EnterFullScreen(500, 700));
    EXPECT_TRUE(refused->IsBordered());
}

// Borders themselves need a real X server (the end-to-end tests); the dummy driver has none.
TEST(Window, MovesItsOuterCorner) {
    const auto window = Open(100, 80);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetBorderSize().x, 0);
    EXPECT_EQ(window->GetBorderSize().y, 0);
    window->SetOuterPosition(12, 34);
    EXPECT_EQ(window->GetOuterPosition().x, 12);
    EXPECT_EQ(window->GetOuterPosition().y, 34);
}

// Whatever ZUMVO_PRESENT says, the window opens and presents (the dummy driver has no accelerated
// renderer, so a forced one falls back to the surface); only a value that names no path is reported.
TEST(Window, ThePresentVariableForcesAPathAndReportsOnlyUnknownValues) {
    const struct {
        const char* value;
        bool reported;
    } cases[] = {{"surface", false}, {"renderer", false}, {"", false}, {"opengl", true}, {"Surface", true}};
    for (const auto& test : cases) {
        setenv("ZUMVO_PRESENT", test.value, 1);
        testing::internal::CaptureStderr();
        const auto window = Open(32, 16);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(window) << test.value;
        const std::string line =
            std::string("ZUMVO_PRESENT=") + test.value + ": expected renderer or surface; choosing by the machine";
        EXPECT_EQ(said.find(line) != std::string::npos, test.reported) << test.value << ": " << said;
        EXPECT_FALSE(window->IsAccelerated()) << test.value;
        std::vector<std::uint32_t> pixels(32 * 16, 0xFF000000u);
        EXPECT_TRUE(window->Present(pixels.data(), 32 * 4)) << test.value;
    }
    unsetenv("ZUMVO_PRESENT");
}

} // namespace

namespace {

std::uint32_t SurfacePixel(const platform::Window& window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(window.GetId()));
    std::uint32_t pixel = 0;
    // The surface's own format, read back as ARGB.
    SDL_ConvertPixels(1, 1, surface->format->format,
                      static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch +
                          x * surface->format->BytesPerPixel,
                      surface->pitch, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel | 0xFF000000u;
}

// Presenting rectangles changes only them (cut to the window); with none, nothing changes on screen.
TEST(Window, PresentingRectanglesShowsOnlyThem) {
    const auto window = Open(40, 30);
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->IsAccelerated()) << "the dummy driver has a window surface";
    window->SetPresentPacing(false);
    std::vector<std::uint32_t> red(40 * 30, 0xFFFF0000u);
    std::vector<std::uint32_t> green(40 * 30, 0xFF00FF00u);
    ASSERT_TRUE(window->Present(red.data(), 40 * 4));
    const RECT rects[] = {{5, 5, 10, 8}, {-10, 25, 3, 40}, {100, 100, 120, 120}};
    ASSERT_TRUE(window->PresentRects(green.data(), 40 * 4, rects));
    EXPECT_EQ(SurfacePixel(*window, 5, 5), 0xFF00FF00u);
    EXPECT_EQ(SurfacePixel(*window, 9, 7), 0xFF00FF00u);
    EXPECT_EQ(SurfacePixel(*window, 10, 7), 0xFFFF0000u) << "right edge outside";
    EXPECT_EQ(SurfacePixel(*window, 9, 8), 0xFFFF0000u) << "bottom edge outside";
    EXPECT_EQ(SurfacePixel(*window, 0, 29), 0xFF00FF00u) << "the part inside the window";
    EXPECT_EQ(SurfacePixel(*window, 20, 20), 0xFFFF0000u);
    EXPECT_TRUE(window->PresentRects(red.data(), 40 * 4, {}));
    EXPECT_EQ(SurfacePixel(*window, 5, 5), 0xFF00FF00u) << "no rectangle, no change";
    window->MarkDeviceLost();
    EXPECT_FALSE(window->PresentRects(green.data(), 40 * 4, rects));
    EXPECT_FALSE(window->PresentRects(green.data(), 40 * 4, {}));
}

} // namespace
