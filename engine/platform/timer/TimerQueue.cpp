/*
 * Runs timer callbacks on one thread that sleeps until the earliest due time, runs that entry with
 * the lock released and looks again. One mutex guards the schedule and its flags; `wake` tells the
 * thread that something changed, and `finished` tells waiting callers that a callback has
 * returned. Time comes from the steady clock or from a frame clock that only RunUntil moves
 * forward.
 */
#include "engine/platform/timer/TimerQueue.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {
constexpr std::chrono::milliseconds kLongestCatchUp{50};

std::chrono::milliseconds AtLeastOne(int milliseconds) { return std::chrono::milliseconds(std::max(milliseconds, 1)); }
} // namespace

TimerQueue& TimerQueue::Instance() {
    static TimerQueue queue;
    return queue;
}

TimerQueue::~TimerQueue() {
    {
        // Set under the lock, so the loop cannot miss the flag between testing it and going to
        // sleep. The lock must be free again before the join, because the thread needs it to leave
        // its wait.
        std::lock_guard lock(mutex);
        stopping = true;
        entries.clear();
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

bool TimerQueue::CreateTimer(TimerId* id, TimerCallbackFunction callback, void* parameter, int dueMilliseconds,
                             int periodMilliseconds) {
    {
        std::lock_guard lock(mutex);
        *id = 0;
        if (stopping || !EnsureThread()) return false;
        *id = nextId++;
        // Id and entry are stored under one lock, so the thread cannot fire the timer before the
        // caller's id is in place.
        entries.emplace(
            *id, Entry{callback, parameter, AtLeastOne(periodMilliseconds), Now() + AtLeastOne(dueMilliseconds)});
    }
    wake.notify_all();
    return true;
}

bool TimerQueue::DeleteTimer(TimerId id) {
    std::lock_guard lock(mutex);
    return entries.erase(id) > 0;
}

void TimerQueue::WaitForCallbacks(const void* parameter) {
    // A callback waiting for its own parameter would wait for itself forever.
    if (IsTimerThread()) return;
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return runningParameter != parameter; });
}

bool TimerQueue::IsTimerThread() const {
    std::lock_guard lock(mutex);
    return thread.joinable() && std::this_thread::get_id() == threadId;
}

std::size_t TimerQueue::ScheduledCount() const {
    std::lock_guard lock(mutex);
    return entries.size();
}

TimerQueue::Clock::time_point TimerQueue::Now() const { return frameClocked ? frameNow : Clock::now(); }

bool TimerQueue::AnyDue() const {
    const Clock::time_point now = Now();
    return std::any_of(entries.begin(), entries.end(), [now](const auto& entry) { return entry.second.due <= now; });
}

void TimerQueue::FollowFrameClock(bool on) {
    {
        std::lock_guard lock(mutex);
        if (on == frameClocked) return;
        // Read before the switch, while Now() still gives the old clock's time. A timer with 30 ms
        // left becomes due at frame time 30 ms; an overdue one has nothing left and is due at
        // once.
        const Clock::time_point from = Now();
        const Clock::time_point to = on ? Clock::time_point{} : Clock::now();
        for (auto& [id, entry] : entries) entry.due = to + std::max(entry.due - from, Clock::duration::zero());
        frameClocked = on;
        frameNow = Clock::time_point{};
    }
    wake.notify_all();
}

void TimerQueue::Hold(bool on) {
    {
        std::unique_lock lock(mutex);
        held = on;
        if (on) finished.wait(lock, [this] { return runningParameter == nullptr; });
    }
    if (!on) wake.notify_all();
}

void TimerQueue::RunUntil(std::chrono::nanoseconds frameTime) {
    std::unique_lock lock(mutex);
    if (!frameClocked) return;
    // Frame time never runs backwards: an earlier `frameTime` leaves the clock where it is.
    frameNow = std::max(frameNow, Clock::time_point{} + std::chrono::duration_cast<Clock::duration>(frameTime));
    wake.notify_all();
    // During a hold due timers cannot start, so waiting for them would block until the hold ends.
    finished.wait(lock, [this] { return stopping || (runningParameter == nullptr && (held || !AnyDue())); });
}

bool TimerQueue::EnsureThread() {
    if (thread.joinable()) return true;
    try {
        thread = std::thread(&TimerQueue::Loop, this);
    } catch (const std::system_error&) {
        return false;
    }
    // Written under the lock CreateTimer holds, so a callback that calls IsTimerThread finds it
    // set.
    threadId = thread.get_id();
    return true;
}

void TimerQueue::Loop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (entries.empty() || held) {
            wake.wait(lock);
            continue;
        }
        // Entries are ordered by id and the first minimum wins, so of timers due at the same time
        // the one created first runs first.
        const auto earliest = std::min_element(
            entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        // A copy, because the entry may be deleted while the wait below has the lock released.
        const Clock::time_point due = earliest->second.due;
        if (Now() < due) {
            // On the frame clock time moves only when the main thread says so.
            if (frameClocked) {
                wake.wait(lock);
            } else {
                wake.wait_until(lock, due);
            }
            continue;
        }
        RunDue(lock, earliest);
    }
}

void TimerQueue::RunDue(std::unique_lock<std::mutex>& lock, Entries::iterator due) {
    const TimerId id = due->first;
    Entry& entry = due->second;
    // The next due time follows the schedule, not the callback's end, so periods do not drift.
    entry.due += entry.period;
    // Copied out before unlocking: the callback may delete its own timer, which destroys the
    // entry.
    const TimerCallbackFunction callback = entry.callback;
    void* const parameter = entry.parameter;
    runningParameter = parameter;
    lock.unlock();
    callback(parameter);
    lock.lock();
    runningParameter = nullptr;
    finished.notify_all();
    // A timer that is late catches up, so that its rate holds on a busy machine; one that fell far
    // behind (a stalled process) resumes from now instead of firing in a long burst.
    const auto found = entries.find(id);
    // The timer may have been deleted during its callback. On the frame clock no firing is
    // skipped, so each period that fits is run.
    if (found == entries.end() || frameClocked) return;
    const Clock::time_point now = Clock::now();
    const Clock::duration slack = std::max<Clock::duration>(found->second.period, kLongestCatchUp);
    // A 10 ms timer has 50 ms of slack: 30 ms behind, it fires repeatedly until it has caught up;
    // 80 ms behind, it is moved to now. A 200 ms timer has 200 ms.
    if (found->second.due < now - slack) found->second.due = now;
}

} // namespace platform
