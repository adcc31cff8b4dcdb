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
    // The height of the smallest window with this title (a box beside the game's window), once there
    // are two; 0 when the second does not come within the limit.
    int BoxHeight(const std::string& title) const {
        const std::regex line("\"" + title + "\": \\([^)]*\\)\\s+(\\d+)x(\\d+)\\+");
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            const auto tree = session->Tool({"xwininfo", "-root", "-tree"});
            int found = 0, smallest = 0, smallestArea = 0;
            for (std::sregex_iterator it(tree ? tree->begin() : std::string::const_iterator{},
                                         tree ? tree->end() : std::string::const_iterator{}, line),
                 end;
                 tree && it != end; ++it) {
                const int width = std::stoi((*it)[1]), height = std::stoi((*it)[2]);
                if (++found == 1 || width * height < smallestArea) {
                    smallest = height;
                    smallestArea = width * height;
                }
            }
            if (found >= 2) return smallest;
        } while (std::chrono::steady_clock::now() < deadline);
        return 0;
    }
    std::unique_ptr<XvfbSession> session;
};

// With boxes on (the default on a display) a missing picture's box names the cause under its text, so
// it is taller than a box of one line.
TEST_F(MessagesEndToEnd, AMissingPicturesBoxShowsTheCauseLineToo) {
    int heights[2] = {0, 0};
    const char* const options[2] = {"--message", "--missing-picture"};
    const char* const titles[2] = {"OneLine", "Picture"}; // the box's caption is the game's title
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(options[i]);
        auto game = session->Launch({RECORDER_BINARY, options[i], "--title", titles[i]});
        ASSERT_TRUE(game);
        heights[i] = BoxHeight(titles[i]);
        if (i == 1) session->SaveScreen("AMissingPicturesBoxShowsTheCauseLineToo.png");
        game->Signal(SIGKILL);
        game->Wait(5s);
    }
    ASSERT_GT(heights[0], 0) << "no box for one line";
    EXPECT_GT(heights[1], heights[0] + 10) << "the box holds no more than the one line of its text";
}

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
