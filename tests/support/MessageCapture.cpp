/*
 * Installs a handler that records each message box under a mutex and, on destruction, sets back
 * the handler it replaced, so nested captures must end in reverse order.
 */
#include "tests/support/MessageCapture.h"

namespace testing_support {

MessageCapture::MessageCapture() {
    previous = platform::SetMessageHandler(
        [this](const std::wstring& caption, const std::wstring& text, platform::MessageKind kind) {
            std::lock_guard lock(mutex);
            messages.push_back({caption, text, kind});
        });
}

MessageCapture::~MessageCapture() { platform::SetMessageHandler(std::move(previous)); }

std::vector<CapturedMessage> MessageCapture::Messages() const {
    // The copy is made under the lock, so callers can walk it while more boxes arrive.
    std::lock_guard lock(mutex);
    return messages;
}

std::size_t MessageCapture::Count() const {
    std::lock_guard lock(mutex);
    return messages.size();
}

void MessageCapture::Clear() {
    std::lock_guard lock(mutex);
    messages.clear();
}

} // namespace testing_support
