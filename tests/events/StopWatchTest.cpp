#include <gtest/gtest.h>

#include <cstdint>

#include "engine/events/StopWatch.h"

namespace {

// A counter the test moves by hand: 1000 ticks per second.
std::int64_t now = 0;
std::int64_t FakeCounter() { return now; }

class StopWatchTest : public ::testing::Test {
protected:
    void SetUp() override { now = 5000; }
    StopWatch watch{&FakeCounter, 1000};
};

TEST_F(StopWatchTest, ElapsedTimeLeavesOutTheStoppedSpanAndFreezesWhileStopped) {
    EXPECT_EQ(watch.GetDeltaTime(), -1.0);
    watch.Reset();
    now += 250;
    EXPECT_DOUBLE_EQ(watch.GetElapsedTime(), 0.25);
    watch.Stop();
    now += 1000;
    EXPECT_DOUBLE_EQ(watch.GetElapsedTime(), 0.25);
    watch.Stop(); // a second Stop does not move the stop point
    now += 1000;
    EXPECT_DOUBLE_EQ(watch.GetElapsedTime(), 0.25);
    watch.Start();
    now += 100;
    EXPECT_DOUBLE_EQ(watch.GetElapsedTime(), 0.35);
    watch.Reset();
    EXPECT_DOUBLE_EQ(watch.GetElapsedTime(), 0.0);
}

TEST_F(StopWatchTest, TickExcludesTheStoppedSpanOnceAndIsZeroWhileStoppedOrNegative) {
    watch.Reset();
    now += 100;
    watch.Stop();
    watch.Tick();
    EXPECT_EQ(watch.GetDeltaTime(), 0.0);
    now += 400;
    watch.Start();
    now += 50;
    watch.Tick();
    EXPECT_DOUBLE_EQ(watch.GetDeltaTime(), 0.15);
    // That Tick consumed the stopped span: elapsed time no longer leaves it out.
    EXPECT_DOUBLE_EQ(watch.GetElapsedTime(), 0.55);
    now -= 300; // a counter that runs backwards gives no negative delta
    watch.Tick();
    EXPECT_EQ(watch.GetDeltaTime(), 0.0);
}

} // namespace
