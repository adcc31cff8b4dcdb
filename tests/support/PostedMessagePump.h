#pragma once
// Stands in for the engine's loop in tests: takes posted messages off the SDL queue and delivers them
// to their hidden targets.

#include <chrono>
#include <functional>

namespace testing_support {

class PostedMessagePump {
public:
    /// Starts SDL's event queue (dummy drivers are fine). Main thread.
    PostedMessagePump();
    ~PostedMessagePump();
    PostedMessagePump(const PostedMessagePump&) = delete;
    PostedMessagePump& operator=(const PostedMessagePump&) = delete;

    /// Delivers what is queued now, without waiting. Returns the number of messages taken.
    int Drain();

    /// Delivers messages until `done` is true or `limit` has passed; returns `done()` at the end.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

    /// Waits until a posted message is queued (without taking it) or `limit` has passed.
    bool WaitForQueued(std::chrono::milliseconds limit = std::chrono::seconds(10));
};

} // namespace testing_support
