#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/platform/Utf8.h"

namespace platform {

namespace {
std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}
SDL_Window* owner = nullptr;
std::atomic<int> openBoxes{0};

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
} // namespace

void ShowMessageBox(const std::wstring& caption, const std::wstring& text, MessageKind kind) {
    const std::string caption8 = ToUtf8(caption);
    const std::string text8 = ToUtf8(text);
    std::fprintf(stderr, "[%s] %s: %s\n", kind == MessageKind::Error ? "error" : "warning", caption8.c_str(),
                 text8.c_str());
    std::fflush(stderr);

    MessageHandler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    if (handler) {
        handler(caption, text, kind);
        return;
    }
    if (!HasDisplay()) return;
    const Uint32 flags = kind == MessageKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    // Counted while on the screen, so that a termination request does not wait for a dismissal.
    openBoxes.fetch_add(1);
    SDL_ShowSimpleMessageBox(flags, caption8.c_str(), text8.c_str(), owner);
    openBoxes.fetch_sub(1);
}

bool IsMessageBoxOpen() { return openBoxes.load() > 0; }

MessageHandler SetMessageHandler(MessageHandler handler) {
    std::lock_guard lock(HandlerMutex());
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void SetMessageBoxOwner(void* window) { owner = static_cast<SDL_Window*>(window); }

void WriteDebugOutput(const std::wstring& text) {
    const std::string text8 = ToUtf8(text);
    std::fwrite(text8.data(), 1, text8.size(), stderr);
    std::fflush(stderr);
}

} // namespace platform
