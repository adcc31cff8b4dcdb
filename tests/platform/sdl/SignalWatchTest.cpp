// The signal watch in a child process of its own: the escalations that end the program at once.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/platform/SignalWatch.h"

namespace {

// A main thread that never returns to its loop, as in a long call.
[[noreturn]] void Stall() {
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(SignalWatchDeathTest, ALoopThatDoesNotEndWithinTheGraceEndsTheProgram) {
    EXPECT_EXIT(
        {
            const auto watch = platform::SignalWatch::Start();
            if (!watch) std::_Exit(1);
            raise(SIGTERM);
            Stall();
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "SIGTERM and the game did not end within 2 seconds");
}

TEST(SignalWatchDeathTest, ASecondSignalEndsTheProgramWithItsOwnCode) {
    EXPECT_EXIT(
        {
            const auto watch = platform::SignalWatch::Start();
            if (!watch) std::_Exit(1);
            raise(SIGTERM);
            raise(SIGINT);
            Stall();
        },
        ::testing::ExitedWithCode(128 + SIGINT), "SIGINT a second time");
}

// Once the loop has ended the grace no longer applies, and the watch's end restores what was there.
TEST(SignalWatch, AfterTheLoopEndedAFirstSignalWaitsAndTheOldHandlingComesBack) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGTERM, &ignore, &before);
    {
        const auto watch = platform::SignalWatch::Start();
        ASSERT_TRUE(watch);
        EXPECT_FALSE(platform::SignalWatch::Start()) << "only one at a time";
        watch->LoopEnded();
        raise(SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(platform::SignalWatch::kGraceMilliseconds + 300));
    }
    struct sigaction after {};
    sigaction(SIGTERM, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    EXPECT_TRUE(platform::SignalWatch::Start()) << "a new one once the old one is gone";
}

} // namespace
