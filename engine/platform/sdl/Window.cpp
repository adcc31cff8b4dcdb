#include "engine/platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/Diagnostics.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Settings.h"
#include "engine/platform/sdl/SurfacePtr.h"
#include "engine/platform/sdl/VideoSystem.h"

namespace platform {

namespace {
constexpr int kFallbackRefreshRate = 60;
constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

// A software rasteriser behind OpenGL costs more per frame than copying into the window surface.
bool IsSoftwareRasteriser(const char* name) {
    static constexpr const char* kSoftware[] = {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software"};
    for (const char* soft : kSoftware) {
        if (std::strstr(name, soft) != nullptr) return true;
    }
    return false;
}

// Graphics hardware on Linux shows itself as a render node; without one OpenGL can only be software.
bool HasRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

// Asks a hidden OpenGL window which rasteriser the machine has. False when there is no OpenGL at all.
bool HasHardwareRenderer(const VideoSystem& video) {
    if (!video.HasRealDisplay() || !HasRenderNode()) return false;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return false;
    bool hardware = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
        hardware = name != nullptr && !IsSoftwareRasteriser(reinterpret_cast<const char*>(name));
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return hardware;
}

// ZUMVO_PRESENT=renderer or =surface forces that present path (`forced` says so); anything else leaves
// the choice to the machine, and the settings report a value that is neither.
bool ChooseAccelerated(const VideoSystem& video, bool& forced) {
    constexpr std::size_t kRenderer = 0;
    const auto asked = Settings::Process().Choice(Setting::Present);
    forced = asked.has_value();
    if (forced) return *asked == kRenderer;
    return HasHardwareRenderer(video);
}

// A window manager frames a new window a moment after it is shown, and only then are the borders known.
// Without a manager SDL reports none at all; the wait is short either way.
void WaitForBordersOf(SDL_Window* window, int& top, int& left, int& bottom, int& right) {
    constexpr int kTries = 20;
    constexpr Uint32 kPauseMs = 5;
    for (int i = 0; i < kTries; ++i) {
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0)
            return;
        SDL_PumpEvents();
        SDL_Delay(kPauseMs);
    }
    top = left = bottom = right = 0;
}
} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<Window> created(new Window());
    if (!created->Open(settings, error)) return nullptr;
    return created;
}

bool Window::Open(const WindowSettings& settings, std::string& error) {
    video = VideoSystem::Start(error);
    if (!video) return false;
    clientWidth = settings.width;
    clientHeight = settings.height;
    bool forced = false;
    bool accelerated = ChooseAccelerated(*video, forced);
    if (accelerated) window = CreateHidden(settings.title, SDL_WINDOW_OPENGL);
    // A renderer forced where OpenGL cannot be had leaves the surface.
    if (window == nullptr && (!accelerated || forced)) {
        accelerated = false;
        // Without this the window surface itself is drawn through OpenGL, software-rasterised here.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = CreateHidden(settings.title, 0);
    }
    if (window == nullptr) {
        error = std::string("SDL could not create the window: ") + SDL_GetError();
        return false;
    }
    windowId = SDL_GetWindowID(window);
    // Boxes shown while the window exists belong to it; the destructor takes that back.
    SetMessageBoxOwner(window);
    SetIcon(settings.icon);
    if (accelerated) ChoosePresentPath();
    SDL_ShowWindow(window);

    // Centre the outer frame, as the border sizes are known only once the window is mapped.
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(0, &screen) == 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (video->HasRealDisplay()) WaitForBordersOf(window, top, left, bottom, right);
        const int outerWidth = clientWidth + left + right;
        const int outerHeight = clientHeight + top + bottom;
        SetOuterPosition(screen.x + (screen.w - outerWidth) / 2, screen.y + (screen.h - outerHeight) / 2);
    }
    pacer = RefreshPacer();
    return true;
}

SDL_Window* Window::CreateHidden(const std::string& title, std::uint32_t flags) const {
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                            clientWidth, clientHeight, SDL_WINDOW_HIDDEN | flags);
}

Window::~Window() {
    SetMessageBoxOwner(nullptr);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
}

void Window::SetIcon(std::span<const std::byte> icon) {
    if (icon.empty()) return;
    SDL_RWops* source = SDL_RWFromConstMem(icon.data(), static_cast<int>(icon.size()));
    if (source == nullptr) return;
    const SurfacePtr picture(IMG_Load_RW(source, 1));
    if (picture) SDL_SetWindowIcon(window, picture.get());
}

void Window::ChoosePresentPath() {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) return;
    texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, clientWidth, clientHeight);
    if (texture == nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    rendererPaces = true;
}

void Window::SetPresentPacing(bool verticalSync) {
    pacing = verticalSync;
    if (renderer != nullptr) rendererPaces = SDL_RenderSetVSync(renderer, verticalSync ? 1 : 0) == 0 && verticalSync;
}

bool Window::Present(const std::uint32_t* argbPixels, int stride) {
    if (deviceLost) return false;
    if (argbPixels == nullptr || stride < clientWidth * 4) return true;
    const bool shown =
        renderer != nullptr ? PresentToRenderer(argbPixels, stride) : PresentToSurface(argbPixels, stride);
    if (!shown) return false;
    if (pacing) WaitForRefresh(false);
    return true;
}

bool Window::PresentToRenderer(const std::uint32_t* argbPixels, int stride) {
    SDL_UpdateTexture(texture, nullptr, argbPixels, stride);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

bool Window::PresentToSurface(const std::uint32_t* argbPixels, int stride) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return false;
    const int copyWidth = std::min(clientWidth, surface->w);
    const int copyHeight = std::min(clientHeight, surface->h);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return true;
    SDL_ConvertPixels(copyWidth, copyHeight, SDL_PIXELFORMAT_ARGB8888, argbPixels, stride, surface->format->format,
                      surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    return true;
}

bool Window::PresentRects(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects) {
    if (deviceLost) return false;
    if (argbPixels == nullptr || stride < clientWidth * 4) return true;
    if (!rects.empty()) {
        const bool shown = renderer != nullptr ? PresentRectsToRenderer(argbPixels, stride, rects)
                                               : PresentRectsToSurface(argbPixels, stride, rects);
        if (!shown) return false;
    }
    if (pacing) WaitForRefresh(rects.empty());
    return true;
}

namespace {
// The part of the rectangle inside a width x height area; empty (w or h 0) when none is.
SDL_Rect ClampRect(const RECT& r, int width, int height) {
    const int left = std::clamp(static_cast<int>(r.left), 0, width);
    const int top = std::clamp(static_cast<int>(r.top), 0, height);
    const int right = std::clamp(static_cast<int>(r.right), left, width);
    const int bottom = std::clamp(static_cast<int>(r.bottom), top, height);
    return SDL_Rect{left, top, right - left, bottom - top};
}

const void* PixelAt(const std::uint32_t* argbPixels, int stride, int x, int y) {
    return reinterpret_cast<const unsigned char*>(argbPixels) + static_cast<std::size_t>(y) * stride +
           static_cast<std::size_t>(x) * 4;
}
} // namespace

bool Window::PresentRectsToRenderer(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects) {
    for (const RECT& r : rects) {
        const SDL_Rect area = ClampRect(r, clientWidth, clientHeight);
        if (area.w > 0 && area.h > 0)
            SDL_UpdateTexture(texture, &area, PixelAt(argbPixels, stride, area.x, area.y), stride);
    }
    // The back buffer holds an older frame: the whole texture is shown again.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

bool Window::PresentRectsToSurface(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return false;
    const int width = std::min(clientWidth, surface->w);
    const int height = std::min(clientHeight, surface->h);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return true;
    std::vector<SDL_Rect> areas;
    areas.reserve(rects.size());
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (const RECT& r : rects) {
        const SDL_Rect area = ClampRect(r, width, height);
        if (area.w <= 0 || area.h <= 0) continue;
        void* destination = static_cast<unsigned char*>(surface->pixels) +
                            static_cast<std::size_t>(area.y) * surface->pitch +
                            static_cast<std::size_t>(area.x) * bytesPerPixel;
        SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_ARGB8888, PixelAt(argbPixels, stride, area.x, area.y), stride,
                          surface->format->format, destination, surface->pitch);
        areas.push_back(area);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!areas.empty()) SDL_UpdateWindowSurfaceRects(window, areas.data(), static_cast<int>(areas.size()));
    return true;
}

void Window::WaitForRefresh(bool nothingShown) {
    SDL_DisplayMode mode{};
    int rate = kFallbackRefreshRate;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
    // A frame that showed nothing got no wait from the renderer: it waits the whole period here.
    pacer.Wait(rate, rendererPaces && !nothingShown);
}

POINT Window::GetBorderSize() const {
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS)) != 0) return POINT{0, 0};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && left + top > 0) {
        knownBorder = POINT{left, top};
    }
    // Just after the frame comes back the manager has not yet said so; its size does not change.
    return knownBorder;
}

POINT Window::GetOuterPosition() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const POINT border = GetBorderSize();
    return POINT{x - border.x, y - border.y};
}

void Window::SetOuterPosition(int x, int y) {
    const POINT border = GetBorderSize();
    SDL_SetWindowPosition(window, x + border.x, y + border.y);
}

void Window::SetBordered(bool bordered) { SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE); }

bool Window::IsBordered() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) == 0; }

namespace {
// The primary display's mode of exactly this size, the deepest colour first as SDL lists them.
bool FindDisplayMode(int width, int height, SDL_DisplayMode& found) {
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == width && mode.h == height) {
            found = mode;
            return true;
        }
    }
    return false;
}
} // namespace

bool Window::HasDisplayMode(int width, int height) {
    SDL_DisplayMode mode{};
    return FindDisplayMode(width, height, mode);
}

bool Window::EnterFullScreen(int width, int height) {
    SDL_DisplayMode mode{};
    if (!FindDisplayMode(width, height, mode)) return false;
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) return false;
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

void Window::LeaveFullScreen() {
    SDL_SetWindowFullscreen(window, 0);
    // SDL may keep the full-screen size after the switch back.
    SDL_SetWindowSize(window, clientWidth, clientHeight);
}

void Window::ShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

bool Window::IsCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

} // namespace platform
