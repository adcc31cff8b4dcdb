#include "engine/events/Caller.h"

#include <algorithm>

Caller::~Caller() { *alive = false; }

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
