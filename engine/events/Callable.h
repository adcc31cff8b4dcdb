#pragma once

class Caller;

/// A listener of event sources. The default HandleAction ignores every notification.
class Callable {
public:
    virtual ~Callable() = default;
    /// Called by `caller` when its event happens, on the thread that raised the event.
    virtual void HandleAction(Caller* caller) { (void)caller; }
};
