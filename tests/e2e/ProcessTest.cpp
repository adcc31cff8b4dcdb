// The harness's child processes: whatever a program leaves in its process group ends with it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/e2e/Process.h"

namespace {

using namespace std::chrono_literals;
using e2e::Process;

// Gone, or a zombie left for its new parent to reap: either way it runs no more.
bool Ended(pid_t id) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z';
}

// Starts `script` in sh and reads the process id it prints on its first line.
pid_t StartAndReadChild(std::optional<Process>& process, const std::string& script) {
    process = Process::Start({"sh", "-c", script});
    if (!process || !process->WaitForLine("\n", 5s)) return -1;
    return static_cast<pid_t>(std::stol(process->Output()));
}

TEST(Process, WhatALeaderLeavesInItsGroupEndsWhenItsExitIsSeen) {
    std::optional<Process> process;
    const pid_t child = StartAndReadChild(process, "sleep 600 & echo $!");
    ASSERT_GT(child, 0);
    EXPECT_EQ(process->Wait(5s), 0);
    EXPECT_TRUE(e2e::WaitUntil(2s, [&] { return Ended(child); })) << "sleep " << child << " outlived its leader";
}

TEST(Process, EndingTheGroupKillsWhatIgnoresTermination) {
    std::optional<Process> process;
    // The ignored SIGTERM is inherited by the sleep too.
    const pid_t child = StartAndReadChild(process, "trap '' TERM; sleep 600 & echo $!; wait");
    ASSERT_GT(child, 0);
    const pid_t leader = process->Id();
    process->EndGroup(100ms);
    EXPECT_FALSE(process->Running());
    EXPECT_TRUE(Ended(leader));
    EXPECT_TRUE(e2e::WaitUntil(2s, [&] { return Ended(child); })) << "sleep " << child << " survived";
}

TEST(Process, DestroyingARunningProcessEndsItsGroup) {
    pid_t leader = -1;
    pid_t child = -1;
    {
        std::optional<Process> process;
        child = StartAndReadChild(process, "sleep 600 & echo $!; wait");
        ASSERT_GT(child, 0);
        leader = process->Id();
    }
    EXPECT_TRUE(Ended(leader));
    EXPECT_TRUE(e2e::WaitUntil(2s, [&] { return Ended(child); })) << "sleep " << child << " survived";
}

TEST(Process, EachRunsInAGroupOfItsOwn) {
    // The fifth field of /proc/<pid>/stat is the process group.
    const auto group = e2e::RunCommand({"sh", "-c", "cut -d' ' -f5 /proc/$$/stat"});
    ASSERT_TRUE(group);
    EXPECT_NE(std::stol(*group), static_cast<long>(getpgrp()));
}

TEST(Process, AProgramThatCannotBeRunIsNotStarted) {
    EXPECT_FALSE(Process::Start({"zumvo-no-such-program"}));
    EXPECT_FALSE(Process::Start({"/nonexistent/program"}));
    // There, but no program: the exec itself fails.
    EXPECT_FALSE(Process::Start({"/"}));
}

} // namespace
