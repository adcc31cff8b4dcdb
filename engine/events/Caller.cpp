#include "engine/events/Caller.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {
// Every live event source. Made before the first source is, so it outlives them all.
struct LiveCallers {
    std::mutex mutex;
    std::unordered_set<Caller*> callers;
};

LiveCallers& Live() {
    static LiveCallers live;
    return live;
}
} // namespace

Caller::Caller() {
    LiveCallers& live = Live();
    std::lock_guard lock(live.mutex);
    live.callers.insert(this);
}

Caller::~Caller() {
    *alive = false;
    LiveCallers& live = Live();
    std::lock_guard lock(live.mutex);
    live.callers.erase(this);
}

void Caller::ForEachLive(const std::function<void(Caller&)>& visit) {
    std::vector<Caller*> now;
    {
        LiveCallers& live = Live();
        std::lock_guard lock(live.mutex);
        now.assign(live.callers.begin(), live.callers.end());
    }
    for (Caller* caller : now) visit(*caller);
}

bool Caller::AddListener(Callable* listener) {
    if (listener == nullptr) return false;
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return false;
    listeners.push_back(listener);
    return true;
}

bool Caller::RemoveListener(Callable* listener) {
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end()) return false;
    listeners.erase(found);
    return true;
}

bool Caller::NotifyListeners() {
    // Walk a copy so a listener may change the list; skip those removed meanwhile, since their owner
    // may already have destroyed them.
    const std::vector<Callable*> snapshot = listeners;
    const std::shared_ptr<bool> stillAlive = alive;
    for (Callable* listener : snapshot) {
        if (!*stillAlive) break;
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) listener->HandleAction(this);
    }
    return !snapshot.empty();
}

bool Caller::NotifyAndSurvive() {
    const std::shared_ptr<bool> stillAlive = alive;
    NotifyListeners();
    return *stillAlive;
}
