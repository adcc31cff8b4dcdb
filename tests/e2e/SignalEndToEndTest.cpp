// Termination requests to the real recorder game on a real X server: a first one ends the loop in
// order, and the program ends at once when the loop cannot end (a long call, a message box) or a
// second one comes.
#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::XvfbSession;

constexpr auto kStartLimit = 10s;
// The loop's two seconds of grace, and time to spare on a loaded machine.
constexpr auto kExitLimit = 8s;

struct SignalCase {
    const char* name;
    std::vector<std::string> options;
    const char* ready;        ///< the recorder's line after which the signals go
    std::vector<int> signals; ///< sent in this order, 100 ms apart
    int exitCode;
    const char* stderrLine; ///< what the one line on standard error says, or null for none
};

void PrintTo(const SignalCase& test, std::ostream* out) { *out << test.name; }

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Whether the recorder's message box is on the screen: it carries the game's title too.
bool BoxShown(const XvfbSession& session) {
    const auto deadline = std::chrono::steady_clock::now() + e2e::TimeLimit(kStartLimit);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto tree = session.Tool({"xwininfo", "-root", "-tree"});
        if (tree && tree->find("\"Recorder\"") != tree->rfind("\"Recorder\"")) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class SignalEndToEnd : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEndToEnd, EndsAsTheCaseDemands) {
    if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
    const SignalCase& test = GetParam();
    std::string error;
    const auto session = XvfbSession::Start(800, 600, false, error);
    ASSERT_TRUE(session) << error;
    // Standard error joins the output we read; exec keeps the process id the signals go to.
    std::vector<std::string> command{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", RECORDER_BINARY};
    command.insert(command.end(), test.options.begin(), test.options.end());
    auto recorder = session->Launch(command);
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->WaitForLine(test.ready, kStartLimit)) << recorder->Output();
    if (std::string(test.ready) == "message\n") {
        ASSERT_TRUE(BoxShown(*session));
    } else {
        ASSERT_TRUE(session->FindWindow("Recorder", kStartLimit));
    }
    for (std::size_t i = 0; i < test.signals.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(100ms);
        recorder->Signal(test.signals[i]);
    }
    const auto code = recorder->Wait(kExitLimit);
    const std::string& output = recorder->Output();
    ASSERT_TRUE(code) << "still running: " << output;
    EXPECT_EQ(*code, test.exitCode) << output;
    if (test.stderrLine == nullptr) {
        EXPECT_EQ(Count(output, "ending at once"), 0) << output;
        EXPECT_EQ(Count(output, "finish at"), 1) << output;
    } else {
        EXPECT_EQ(Count(output, "ending at once"), 1) << output;
        EXPECT_EQ(Count(output, test.stderrLine), 1) << output;
        EXPECT_EQ(Count(output, "finish at"), 0) << "GameFinish ran: " << output;
    }
}

const SignalCase kCases[] = {
    {"TermInAnIdleLoop", {}, "begin", {SIGTERM}, 0, nullptr},
    {"IntInARunningFrameLoop", {"--frame-loop"}, "update 30", {SIGINT}, 0, nullptr},
    {"TermDuringALongCall",
     {"--stall"},
     "stalling",
     {SIGTERM},
     143,
     "SIGTERM and the game did not end within 2 seconds"},
    {"IntDuringALongCall", {"--stall"}, "stalling", {SIGINT}, 130, "SIGINT and the game did not end within 2 seconds"},
    {"ASecondSignalDuringALongCall", {"--stall"}, "stalling", {SIGINT, SIGTERM}, 143, "SIGTERM a second time"},
    {"TermWhileAMessageBoxIsOpen", {"--message"}, "message\n", {SIGTERM}, 143, "SIGTERM while a message box is open"},
};

INSTANTIATE_TEST_SUITE_P(Recorder, SignalEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SignalCase>& testCase) { return testCase.param.name; });

} // namespace
