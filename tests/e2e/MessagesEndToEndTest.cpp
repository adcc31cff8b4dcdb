// ZUMVO_MESSAGES=stderr on a real display: no box ever opens, each message is a line on standard error
// (a burst of one message collapsed), and the program goes on as after OK, its exits included.
#include <gtest/gtest.h>

#include <signal.h>

#include <regex>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::XvfbSession;

class MessagesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
        std::string error;
        session = XvfbSession::Start(640, 480, true, error);
        ASSERT_TRUE(session) << error;
    }
    // The program with its standard error joined to the output the test reads.
    e2e::Process LaunchWithStderrChannel(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" 2>&1", "sh"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        e2e::Environment environment = session->ClientEnvironment();
        environment["ZUMVO_MESSAGES"] = "stderr";
        auto process = e2e::Process::Start(command, environment);
        EXPECT_TRUE(process) << arguments[0];
        return std::move(*process);
    }
    int WindowsTitled(const std::string& title) const {
        const auto tree = session->Tool({"xwininfo", "-root", "-tree"});
        int count = 0;
        for (auto at = tree ? tree->find("\"" + title + "\"") : std::string::npos; at != std::string::npos;
             at = tree->find("\"" + title + "\"", at + 1)) {
            ++count;
        }
        return count;
    }
    std::unique_ptr<XvfbSession> session;
};

TEST_F(MessagesEndToEnd, AMessageIsALineAndTheGameGoesOnAsAfterOk) {
    auto recorder = LaunchWithStderrChannel({RECORDER_BINARY, "--message"});
    ASSERT_TRUE(recorder.WaitForLine("message closed", 10s)) << recorder.Output();
    EXPECT_NE(recorder.Output().find("[warning] Recorder: A box on the screen\n"), std::string::npos)
        << recorder.Output();
    EXPECT_EQ(WindowsTitled("Recorder"), 1) << "only the game's own window";
    recorder.Signal(SIGTERM);
    EXPECT_EQ(recorder.Wait(5s), 0) << recorder.Output();
}

TEST_F(MessagesEndToEnd, AFailingGameRunsToItsExitWithABurstCollapsedAndTheCauseNamed) {
    auto game = LaunchWithStderrChannel({FAILING_GAME_BINARY});
    ASSERT_TRUE(game.WaitForLine("begin", 10s)) << game.Output();
    EXPECT_EQ(game.Wait(10s), 255) << game.Output();
    const std::string& output = game.Output();
    const std::string refusal =
        "[warning] Failing: Painting from outside the GamePaint()...\n\nYOU SHALL NOT PASS!!!\n";
    // 30 refusals, a frame apart: a line per second at most, each followed by the count of its repeats.
    int lines = 0, repeats = 0;
    const std::regex burst(std::regex_replace(refusal, std::regex(R"([.()\[\]!])"), R"(\$&)") +
                           R"((  \(repeated (\d+) more times?\)\n)?)");
    for (std::sregex_iterator it(output.begin(), output.end(), burst), end; it != end; ++it) {
        ++lines;
        if ((*it)[2].matched) repeats += std::stoi((*it)[2]);
    }
    EXPECT_EQ(lines + repeats, 30) << output;
    EXPECT_LT(lines, 30) << "a burst is collapsed: " << output;
    EXPECT_NE(output.find("[warning] Failing: IMAGE LOADING ERROR File missing sheet.png\n  cause: the file does "
                          "not exist"),
              std::string::npos)
        << output;
}

} // namespace
