#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/platform/MessageLog.h"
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
thread_local std::wstring nextCause;
std::atomic<bool> noDisplay{false};

bool HasDisplay() {
    if (noDisplay.load()) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// ZUMVO_MESSAGES: "box" (the default with a display) or "stderr"; without a display it is always stderr.
bool ShowsBoxes() {
    const char* setting = std::getenv("ZUMVO_MESSAGES");
    if (setting && std::strcmp(setting, "stderr") == 0) return false;
    if (setting && *setting && std::strcmp(setting, "box") != 0) {
        static std::once_flag warned;
        std::call_once(warned, [setting] {
            std::fprintf(stderr, "[zumvo] ZUMVO_MESSAGES=%s is neither box nor stderr; using the default\n", setting);
        });
    }
    return HasDisplay();
}

std::string Entry(const std::wstring& caption, const std::wstring& text, MessageKind kind) {
    std::string entry = std::string("[") + (kind == MessageKind::Error ? "error" : "warning") + "] " + ToUtf8(caption) +
                        ": " + ToUtf8(text) + "\n";
    if (!nextCause.empty()) {
        entry += "  cause: " + ToUtf8(nextCause) + "\n";
        nextCause.clear();
    }
    return entry;
}
} // namespace

void ShowMessageBox(const std::wstring& caption, const std::wstring& text, MessageKind kind) {
    const bool boxes = ShowsBoxes();
    MessageLog::Standard().Write(Entry(caption, text, kind), !boxes);

    MessageHandler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    if (handler) {
        handler(caption, text, kind);
        return;
    }
    if (!boxes) return;
    const Uint32 flags = kind == MessageKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    // Counted while on the screen, so that a termination request does not wait for a dismissal.
    openBoxes.fetch_add(1);
    SDL_ShowSimpleMessageBox(flags, ToUtf8(caption).c_str(), ToUtf8(text).c_str(), owner);
    openBoxes.fetch_sub(1);
}

bool IsMessageBoxOpen() { return openBoxes.load() > 0; }

MessageHandler SetMessageHandler(MessageHandler handler) {
    std::lock_guard lock(HandlerMutex());
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void ExplainNextMessage(const std::wstring& cause) { nextCause = cause; }

void WriteNotice(const std::wstring& text) { MessageLog::Standard().Write("[zumvo] " + ToUtf8(text) + "\n", true); }

void SetNoDisplayForMessages(bool on) { noDisplay.store(on); }

void SetMessageBoxOwner(void* window) { owner = static_cast<SDL_Window*>(window); }

void WriteDebugOutput(const std::wstring& text) {
    const std::string text8 = ToUtf8(text);
    std::fwrite(text8.data(), 1, text8.size(), stderr);
    std::fflush(stderr);
}

} // namespace platform
