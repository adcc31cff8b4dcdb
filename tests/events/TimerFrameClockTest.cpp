// Timers on the frame clock of a driven run: nothing fires until frame time passes, and then every
// callback that fell due has completed when RunUntil returns.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/events/Timer.h"
#include "engine/platform/timer/TimerQueue.h"

namespace {

using namespace std::chrono_literals;

// Notes which timer fired, in order, and that it ran off the caller's thread.
class Log : public Callable {
public:
    void HandleAction(Caller* caller) override {
        std::this_thread::sleep_for(1ms); // a callback that takes a while still completes first
        std::lock_guard lock(mutex);
        fired.push_back(caller);
        offThread = offThread && std::this_thread::get_id() != mainThread;
    }
    std::vector<Caller*> Fired() {
        std::lock_guard lock(mutex);
        return fired;
    }
    bool offThread = true;

private:
    std::mutex mutex;
    std::vector<Caller*> fired;
    const std::thread::id mainThread = std::this_thread::get_id();
};

class FrameClockedTimers : public ::testing::Test {
protected:
    void SetUp() override { platform::TimerQueue::Instance().FollowFrameClock(true); }
    void TearDown() override { platform::TimerQueue::Instance().FollowFrameClock(false); }
    static void RunUntil(std::chrono::milliseconds time) { platform::TimerQueue::Instance().RunUntil(time); }
};

TEST_F(FrameClockedTimers, NothingFiresUntilFrameTimePassesThenEveryDueCallbackHasCompleted) {
    Log log;
    Timer fast(30, &log);
    Timer slow(100, &log);
    fast.Start();
    slow.Start();
    std::this_thread::sleep_for(150ms); // wall time counts for nothing
    EXPECT_TRUE(log.Fired().empty());

    RunUntil(29ms);
    EXPECT_TRUE(log.Fired().empty());
    RunUntil(100ms);
    // 30, 60, 90 ms, then 100 ms.
    EXPECT_EQ(log.Fired(), (std::vector<Caller*>{&fast, &fast, &fast, &slow}));
    RunUntil(200ms);
    // 120, 150, 180 ms and 200 ms: due times in order.
    EXPECT_EQ(log.Fired().size(), 8u);
    EXPECT_EQ(log.Fired()[7], &slow);
    EXPECT_TRUE(log.offThread);

    // A timer started now counts its interval from the frame time it was started at.
    Log late;
    Timer started(50, &late);
    started.Start();
    RunUntil(249ms);
    EXPECT_TRUE(late.Fired().empty());
    RunUntil(250ms);
    EXPECT_EQ(late.Fired().size(), 1u);
}

TEST_F(FrameClockedTimers, AStoppedTimerNoLongerFiresAndAnEarlierTimeChangesNothing) {
    Log log;
    Timer timer(10, &log);
    timer.Start();
    RunUntil(25ms);
    EXPECT_EQ(log.Fired().size(), 2u);
    RunUntil(5ms);
    EXPECT_EQ(log.Fired().size(), 2u);
    timer.Stop();
    RunUntil(100ms);
    EXPECT_EQ(log.Fired().size(), 2u);
}

} // namespace

TEST_F(FrameClockedTimers, HeldTimersFireNothingAndCatchUpOnTheirScheduleOnceLetGo) {
    Log log;
    Timer timer(10, &log);
    timer.Start();
    RunUntil(25ms);
    EXPECT_EQ(log.Fired().size(), 2u);
    platform::TimerQueue::Instance().Hold(true);
    RunUntil(55ms); // returns at once: nothing may run while held
    EXPECT_EQ(log.Fired().size(), 2u);
    platform::TimerQueue::Instance().Hold(false);
    RunUntil(55ms);
    // 30, 40 and 50 ms, kept from the schedule.
    EXPECT_EQ(log.Fired().size(), 5u);
}
