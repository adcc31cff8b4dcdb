/*
 * Runs timers against the real clock and watches them through listeners that count, block or
 * delete timers inside their callbacks. Notifications arrive on another thread, so the listeners
 * keep shared state under a mutex or in atomics, and the tests wait for a condition up to a
 * deadline. The number of scheduled system timers, read before and after, shows whether starting,
 * stopping and destroying leave anything behind. Listeners outlive the timers that point at them.
 */
#include "engine/events/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/platform/timer/TimerQueue.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kPatience = 10s; // generous: only a broken timer ever waits this long

/// Counts notifications and lets a test wait for a number of them.
class CountingListener : public Callable {
public:
    // The count and the caller change under one lock, so neither is read half updated. Notifying
    // after the lock is released lets a woken waiter take the mutex without blocking on this
    // thread.
    void HandleAction(Caller* caller) override {
        {
            std::lock_guard lock(mutex);
            ++count;
            lastCaller = caller;
        }
        changed.notify_all();
    }

    // The count runs from construction and is never reset, so a listener that is reused needs its
    // earlier count added to the wanted one. The predicate covers notifications that came before
    // the wait as well as spurious wakeups; false means the patience ran out.
    bool WaitFor(int wanted) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kPatience, [&] { return count >= wanted; });
    }

    int Count() {
        std::lock_guard lock(mutex);
        return count;
    }

    Caller* LastCaller() {
        std::lock_guard lock(mutex);
        return lastCaller;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    Caller* lastCaller = nullptr;
};

// The queue is shared by the whole process, so tests compare this with an earlier reading and not
// with a fixed number.
std::size_t Scheduled() { return platform::TimerQueue::Instance().ScheduledCount(); }

TEST(TimerTest, ConstructionStoresIntervalUnchangedAndRegistersTheListener) {
    CountingListener listener;
    // The constructor keeps even 0 and -7 as given, unlike SetInterval, which raises them to 1.
    for (const int msec : {25, 1, 0, -7}) {
        Timer timer(msec, &listener);
        EXPECT_EQ(timer.GetInterval(), msec);
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_EQ(timer.GetCallerType(), CallerType::Timer);
        EXPECT_FALSE(timer.AddListener(&listener)) << "the constructor registered it already";
    }
}

TEST(TimerTest, SetIntervalRaisesValuesBelowOne) {
    CountingListener listener;
    const struct {
        int given;
        int stored;
    } cases[] = {{0, 1}, {-5, 1}, {INT_MIN, 1}, {1, 1}, {2, 2}, {1000, 1000}};
    for (const auto& c : cases) {
        Timer timer(50, &listener);
        timer.SetInterval(c.given);
        EXPECT_EQ(timer.GetInterval(), c.stored) << "SetInterval(" << c.given << ")";
        EXPECT_FALSE(timer.IsRunning()) << "SetInterval does not start a stopped timer";
    }
}

TEST(TimerTest, StartAndStopAreIdempotent) {
    CountingListener listener;
    const std::size_t before = Scheduled();
    {
        // A minute is far longer than the test, so no notification falls due while the counts are
        // compared.
        Timer timer(60000, &listener);
        timer.Start();
        timer.Start();
        EXPECT_TRUE(timer.IsRunning());
        EXPECT_EQ(Scheduled(), before + 1) << "Start twice schedules one system timer";
        timer.Stop();
        timer.Stop();
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_EQ(Scheduled(), before);
        // Left running on purpose: the destructor at the end of this scope has to take the system
        // timer away.
        timer.Start();
        EXPECT_EQ(Scheduled(), before + 1);
    }
    EXPECT_EQ(Scheduled(), before) << "destroying a running timer leaves no system timer";
}

TEST(TimerTest, NotifiesEveryIntervalWithItselfAsCaller) {
    CountingListener listener;
    Timer timer(5, &listener);
    // Read before Start, so the measured time can only come out too long, never too short: 6
    // periods of 5 ms give the 30 ms lower bound.
    const auto started = std::chrono::steady_clock::now();
    timer.Start();
    ASSERT_TRUE(listener.WaitFor(6));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Six notifications cannot arrive before six full intervals.
    EXPECT_GE(elapsed, 30ms);
    EXPECT_EQ(listener.LastCaller(), &timer);
}

TEST(TimerTest, UnstartedAndStoppedTimersDoNotNotify) {
    CountingListener idle;
    CountingListener stopped;
    CountingListener witness;
    Timer never(1, &idle);
    Timer later(2, &stopped);
    later.Start();
    ASSERT_TRUE(stopped.WaitFor(2));
    later.Stop();
    // Read after Stop, yet a callback already under way may still add one, hence the allowance of
    // one below.
    const int atStop = stopped.Count();
    // The shared thread has had many chances to fire the others once the witness has counted 20.
    Timer clock(1, &witness);
    clock.Start();
    ASSERT_TRUE(witness.WaitFor(20));
    EXPECT_EQ(idle.Count(), 0);
    EXPECT_LE(stopped.Count(), atStop + 1) << "at most the callback under way at Stop";
}

TEST(TimerTest, SetIntervalOnARunningTimerTakesEffectAtOnce) {
    CountingListener listener;
    const std::size_t before = Scheduled();
    // An hour is well beyond the patience of 10 s, so three notifications can only come from the
    // new interval.
    Timer timer(3600000, &listener);
    timer.Start();
    timer.SetInterval(2);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(Scheduled(), before + 1);
    EXPECT_TRUE(listener.WaitFor(3)) << "the hour-long first period was replaced";
}

TEST(TimerTest, IntervalBelowOneRunsAtOneMillisecond) {
    CountingListener listener;
    for (const int msec : {0, -100}) {
        Timer timer(msec, &listener);
        // Both rounds share one listener, so the second has to wait for three more than the first
        // left behind.
        const int already = listener.Count();
        timer.Start();
        EXPECT_TRUE(listener.WaitFor(already + 3));
        // The raise to one millisecond applies to scheduling only; the stored interval still reads
        // 0 or -100.
        EXPECT_EQ(timer.GetInterval(), msec);
    }
}

/// Deletes its timer from inside the timer's own callback.
class SelfDeletingListener : public Callable {
public:
    std::unique_ptr<Timer> timer;
    std::atomic<bool> deleted{false};

    void HandleAction(Caller*) override {
        // Destroys the timer that is calling, so the caller must not be used afterwards. The flag
        // is set only once the destructor has returned, which is what the test waits for.
        timer.reset();
        deleted.store(true);
    }
};

TEST(TimerTest, ListenerMayDeleteItsTimerInsideTheCallback) {
    const std::size_t before = Scheduled();
    SelfDeletingListener listener;
    listener.timer = std::make_unique<Timer>(1, &listener);
    listener.timer->Start();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!listener.deleted.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(listener.deleted.load()) << "the destructor waited for its own callback";
    EXPECT_EQ(Scheduled(), before);
}

/// Holds its callback open until the timer's destructor has begun, then finishes a little later.
class SlowListener : public Callable {
public:
    Timer* timer = nullptr;
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};

    void HandleAction(Caller*) override {
        // Only the first notification holds the callback open; later ones return at once.
        if (entered.exchange(true)) return;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (timer->IsRunning() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // The destructor is now past Stop; give a destructor that does not wait time to return early.
        std::this_thread::sleep_for(20ms);
        finished.store(true);
    }
};

TEST(TimerTest, DestructionWaitsForARunningCallback) {
    SlowListener listener;
    auto timer = std::make_unique<Timer>(1, &listener);
    // Set before Start, because the callback reads this pointer from the other thread.
    listener.timer = timer.get();
    timer->Start();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!listener.entered.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Destroying the timer before a callback has begun would leave the destructor nothing to wait
    // for.
    ASSERT_TRUE(listener.entered.load());
    timer.reset();
    EXPECT_TRUE(listener.finished.load()) << "the destructor returned while its callback still ran";
}

// The callback of one timer destroys a second one. A destructor that waited for whatever callback
// is running would here wait for the very callback it was called from, and done would never be
// set.
TEST(TimerTest, ListenerDeletingAnotherTimerDoesNotWaitForItself) {
    CountingListener other;
    struct Killer : Callable {
        std::unique_ptr<Timer> victim;
        std::atomic<bool> done{false};
        void HandleAction(Caller*) override {
            if (done.load()) return;
            victim.reset();
            done.store(true);
        }
    } killer;
    killer.victim = std::make_unique<Timer>(1, &other);
    killer.victim->Start();
    Timer timer(1, &killer);
    timer.Start();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!killer.done.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(killer.done.load());
}

TEST(TimerTest, HammeringStartStopAndDestructionIsSafe) {
    std::atomic<int> total{0};
    struct Counter : Callable {
        std::atomic<int>* total;
        explicit Counter(std::atomic<int>* t) : total(t) {}
        void HandleAction(Caller*) override { total->fetch_add(1); }
    } counter(&total);
    const std::size_t before = Scheduled();
    auto owner = [&counter](int seed) {
        // Each thread owns its timers and shares only the counter and the queue. Intervals run
        // from 1 to 3 ms, short enough for callbacks to overlap the calls, and each timer is still
        // running when its destructor begins. The total is not checked, as it depends on
        // scheduling.
        for (int i = 0; i < 150; ++i) {
            Timer timer(1 + (i + seed) % 3, &counter);
            timer.Start();
            if (i % 4 == 0) std::this_thread::yield();
            timer.SetInterval(1 + i % 2);
            timer.Stop();
            timer.Start();
        }
    };
    std::thread a(owner, 0);
    std::thread b(owner, 1);
    owner(2);
    a.join();
    b.join();
    EXPECT_EQ(Scheduled(), before);
    CountingListener witness;
    Timer last(1, &witness);
    last.Start();
    EXPECT_TRUE(witness.WaitFor(3)) << "the queue still runs after the storm";
}

} // namespace
