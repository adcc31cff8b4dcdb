#pragma once
// The process's timer thread: periodic callbacks scheduled from any thread, run one at a time on one
// thread of our own, like the system's default timer queue.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

/// A scheduled timer's identity; 0 is never a live timer.
using TimerId = std::uint64_t;

/// Called on the timer thread with the parameter given at creation.
using TimerCallbackFunction = void (*)(void* parameter);

class TimerQueue {
public:
    /// The process-wide queue; its thread starts with the first timer. Any thread.
    static TimerQueue& Instance();

    TimerQueue() = default;
    /// Stops the thread; timers still scheduled never fire again.
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    /// Schedules `callback(parameter)` after `dueMilliseconds`, then every `periodMilliseconds`; values
    /// below 1 count as 1. The new timer's id is stored in `id` before it can first fire, so a callback
    /// may read it. Returns false, with `id` set to 0, when the thread could not be started. Any thread.
    bool CreateTimer(TimerId* id, TimerCallbackFunction callback, void* parameter, int dueMilliseconds,
                     int periodMilliseconds);

    /// Unschedules the timer; false when it is not scheduled. Does not wait for a callback under way.
    /// Any thread, the timer thread included.
    bool DeleteTimer(TimerId id);

    /// Returns once no callback with this parameter is running. On the timer thread it returns at once,
    /// since no other callback can run while the caller's does. Any thread.
    void WaitForCallbacks(const void* parameter);

    /// Whether the calling thread is the timer thread.
    bool IsTimerThread() const;

    /// Held: no callback starts until the hold ends; returns once none is running (a timer falling
    /// due meanwhile fires when the hold ends, its schedule kept). Not on the timer thread. Any other
    /// thread.
    void Hold(bool on);

    /// How many timers are scheduled. Any thread.
    std::size_t ScheduledCount() const;

    /// On: timers follow the frame clock of a driven run, starting at frame time 0. Nothing fires by
    /// itself any more; RunUntil lets frame time pass. Off: back to the steady clock. Timers already
    /// scheduled keep what remains of their delay. Main thread.
    void FollowFrameClock(bool on);

    /// While following the frame clock: moves its time to `frameTime` and returns once every callback
    /// that falls due until then has completed on the timer thread, in the order of their due times (a
    /// periodic timer as often as its period fits). Does nothing otherwise. Main thread.
    void RunUntil(std::chrono::nanoseconds frameTime);

private:
    using Clock = std::chrono::steady_clock;

    struct Entry {
        TimerCallbackFunction callback;
        void* parameter;
        Clock::duration period;
        Clock::time_point due;
    };

    bool EnsureThread();
    void Loop();
    using Entries = std::map<TimerId, Entry>;

    /// Runs `due`, the earliest entry, whose time has come; returns with the lock held.
    void RunDue(std::unique_lock<std::mutex>& lock, Entries::iterator due);
    /// The time timers are scheduled by: the steady clock, or the frame clock's. Under the lock.
    Clock::time_point Now() const;
    /// Whether some entry is due at or before Now(). Under the lock.
    bool AnyDue() const;

    mutable std::mutex mutex;
    std::condition_variable wake;     // the schedule changed or the queue stops
    std::condition_variable finished; // a callback returned
    Entries entries;
    TimerId nextId = 1;
    const void* runningParameter = nullptr;
    bool stopping = false;
    bool frameClocked = false;
    bool held = false;
    Clock::time_point frameNow{}; // the frame clock's time, counted from the clock's epoch
    std::thread thread;
    std::thread::id threadId;
};

} // namespace platform
