#include "engine/platform/MessageBox.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/platform/Diagnostics.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemMessageBox.h"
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
std::atomic<int> openBoxes{0};
thread_local std::wstring nextCause;

bool HasDisplay() { return SystemMessageBox::Current().CanShow(); }

// ZUMVO_MESSAGES: "box" (the default with a display) or "stderr"; without a display it is always stderr.
bool ShowsBoxes() {
    constexpr std::size_t kStandardError = 1;
    if (Settings::Process().Choice(Setting::Messages) == kStandardError) return false;
    return HasDisplay();
}

// The box on the screen names the cause under the message, as standard error does.
std::string BoxText(const std::wstring& text, const std::wstring& cause) {
    return cause.empty() ? ToUtf8(text) : ToUtf8(text) + "\n\nCause: " + ToUtf8(cause);
}
} // namespace

void ShowMessageBox(const std::wstring& caption, const std::wstring& text, MessageKind kind) {
    const bool boxes = ShowsBoxes();
    const std::wstring cause = std::exchange(nextCause, {});
    Diagnostics::Message(kind == MessageKind::Error, ToUtf8(caption), ToUtf8(text), ToUtf8(cause), !boxes);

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
    // Counted while on the screen, so that a termination request does not wait for a dismissal.
    openBoxes.fetch_add(1);
    SystemMessageBox::Current().Show(ToUtf8(caption), BoxText(text, cause), kind == MessageKind::Error);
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

void WriteNotice(const std::wstring& text) { Diagnostics::Note(ToUtf8(text)); }

void SetMessageBoxOwner(void* window) { SetSystemMessageBoxOwner(window); }

void WriteDebugOutput(const std::wstring& text) { Diagnostics::Raw(ToUtf8(text)); }

} // namespace platform
