#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/events/Callable.h"
#include "engine/events/CallerType.h"

/// An event source with an ordered list of borrowed listeners (never created, copied or deleted here).
class Caller {
public:
    Caller();
    virtual ~Caller();
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    /// Which kind of event source this is, so a listener of several sources can tell them apart.
    virtual CallerType GetCallerType() const = 0;
    /// Appends a listener; false for null or for one already in the list.
    virtual bool AddListener(Callable* listener);
    /// Removes a listener, keeping the others' order; false when it is not in the list.
    virtual bool RemoveListener(Callable* listener);
    /// Calls HandleAction(this) on every listener, front to back; false when there is none. A listener
    /// may add or remove listeners meanwhile: this notification still reaches the list as it was when
    /// it began, except listeners removed before their turn. A listener may even destroy the source:
    /// the notification then ends at once.
    virtual bool NotifyListeners();

    /// The listeners, front to back.
    const std::vector<Callable*>& GetListeners() const { return listeners; }
    /// Calls `visit` on every event source that exists now (Timers, Buttons, TextBoxes, Audio), so that a
    /// host about to unload a game's code can find what outlived the game. Main thread, with no event
    /// under way (GameEngine::HoldGameStill).
    static void ForEachLive(const std::function<void(Caller&)>& visit);

protected:
    /// Notifies the listeners; false when one of them destroyed this source meanwhile, so that the
    /// caller knows to touch none of its members any more.
    bool NotifyAndSurvive();

private:
    std::vector<Callable*> listeners;
    // Shared with running notifications, so they can tell that a listener destroyed this source.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
