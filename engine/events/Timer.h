#pragma once

#include <atomic>
#include <cstdint>

#include "engine/events/Caller.h"

/// An event source that notifies its listeners periodically on the process's timer thread.
/// Start, Stop, SetInterval and the destructor are called by the owner's thread; listeners run on the
/// timer thread, beside the frame loop, and guard what they share with it themselves.
class Timer : public Caller {
public:
    /// Stopped; `msec` is stored unchanged (a value below 1 runs at 1 ms once started); `listener` is
    /// registered as the first listener.
    Timer(int msec, Callable* listener);
    /// Stops the timer and returns once no callback of it is running; inside its own callback it
    /// does not wait for itself.
    ~Timer() override;

    /// CallerType::Timer.
    CallerType GetCallerType() const override { return CallerType::Timer; }

    /// Schedules the timer: first notification one interval from now, then one per interval. Nothing
    /// when it runs already. If the system cannot schedule it, it counts as running and never fires.
    void Start();
    /// Unschedules the timer; a callback already under way finishes. Nothing when it is stopped.
    void Stop();
    /// Stores the interval, raised to 1 ms when below; a running timer restarts with it at once.
    void SetInterval(int msec);
    /// The stored interval in milliseconds.
    int GetInterval() const { return interval; }
    /// True between Start and Stop.
    bool IsRunning() const { return running.load(); }

private:
    /// The timer thread's entry: notifies the listeners while the timer runs.
    static void TimerCallback(void* parameter);

    std::uint64_t timerHandle = 0;
    std::atomic<bool> running{false};
    int interval;
};
