#pragma once
// Collects the message boxes shown while it lives, instead of showing them.

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/MessageBox.h"

namespace testing_support {

struct CapturedMessage {
    std::wstring caption;
    std::wstring text;
    platform::MessageKind kind;
};

class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<CapturedMessage> Messages() const;
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<CapturedMessage> messages;
    platform::MessageHandler previous;
};

} // namespace testing_support
