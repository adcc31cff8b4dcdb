/*
 * Checks how a log folds repeated messages into a count. Each case is a list of entries with
 * times; the test feeds them to a MessageLog through a clock it sets by hand and gathers the
 * output in a string, so no real time passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/MessageLog.h"

namespace {

using namespace std::chrono_literals;

struct Step {
    std::string entry;
    std::chrono::milliseconds at; // since the log was made
    bool collapse;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected; // everything written, the log's end included
};

// GoogleTest finds this by name and prints the case's name in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MessageLogCases : public ::testing::TestWithParam<Case> {};

TEST_P(MessageLogCases, WritesWhatReachesStandardError) {
    const Case& c = GetParam();
    std::string written;
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    auto now = start;
    {
        // Both lambdas hold references: the log sees each new value of now, and written outlives
        // the log, whose end may still write a pending count.
        platform::MessageLog log([&](const std::string& text) { written += text; }, [&] { return now; });
        for (const Step& step : c.steps) {
            now = start + step.at;
            log.Write(step.entry, step.collapse);
        }
    }
    EXPECT_EQ(written, c.expected);
}

const std::string A = "[warning] T: a\n", B = "[warning] T: b\n  cause: why\n";

// Traced for AfterASecondTheEntryIsWrittenAgain: A is written at 0 ms and counted at 500 ms. At
// 1000 ms a full second has passed, so the count and A are written; 1200 ms is counted again and
// written at the log's end.
INSTANTIATE_TEST_SUITE_P(
    Bursts, MessageLogCases,
    ::testing::Values(
        Case{"BurstIsOneLineAndACountBeforeTheNextEntry",
             {{A, 0ms, true}, {A, 10ms, true}, {A, 20ms, true}, {B, 30ms, true}},
             A + "  (repeated 2 more times)\n" + B},
        Case{"CountIsWrittenWhenTheLogEnds", {{A, 0ms, true}, {A, 999ms, true}}, A + "  (repeated 1 more time)\n"},
        Case{"AfterASecondTheEntryIsWrittenAgain",
             {{A, 0ms, true}, {A, 500ms, true}, {A, 1000ms, true}, {A, 1200ms, true}},
             A + "  (repeated 1 more time)\n" + A + "  (repeated 1 more time)\n"},
        Case{"WithoutCollapsingEveryEntryIsWritten", {{A, 0ms, false}, {A, 1ms, false}, {A, 2ms, false}}, A + A + A},
        Case{"AlternatingEntriesAreNotRepeats", {{A, 0ms, true}, {B, 1ms, true}, {A, 2ms, true}}, A + B + A},
        Case{"AnEntryWithItsCauseCollapsesAsAWhole",
             {{B, 0ms, true}, {B, 1ms, true}, {A, 2ms, true}},
             B + "  (repeated 1 more time)\n" + A}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
