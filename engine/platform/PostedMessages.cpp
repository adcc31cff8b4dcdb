#include "engine/platform/PostedMessages.h"

#include <mutex>

namespace platform {

namespace {
// Held across a post, so that a queue is never posted into once it is routed away.
std::mutex routeMutex;
PostedMessageQueue* route = nullptr; // under routeMutex
} // namespace

bool PostMessageToMainThread(const PostedMessage& message) {
    std::lock_guard lock(routeMutex);
    if (route != nullptr) return route->Post(message);
    return PostToDesktopQueue(message);
}

void RoutePostedMessages(PostedMessageQueue* queue) {
    std::lock_guard lock(routeMutex);
    route = queue;
}

void EndRoute(PostedMessageQueue* queue) {
    std::lock_guard lock(routeMutex);
    if (route == queue) route = nullptr;
}

} // namespace platform
