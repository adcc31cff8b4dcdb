// Real key presses from the X server reach the main thread's key state and callbacks, and the keyboard
// thread's watched list, for function keys, the keypad and letters alike.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::XvfbSession;

constexpr auto kStartLimit = 10s;
constexpr auto kLineLimit = 2s;
constexpr auto kExitLimit = 5s;
// Longer than two of the keyboard thread's 16 ms polls and several frames, so the press is always seen.
constexpr auto kKeyHold = 80ms;

int CountLinesStartingWith(const std::string& output, const std::string& prefix) {
    int count = 0;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find('\n', at);
        if (output.compare(at, prefix.size(), prefix) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

// The probe game (tests/headless) watches F1, the keypad's 3 and P by code and reports each key its
// frames see pressed or released.
TEST(KeysEndToEnd, F1AKeypadKeyAndALetterArriveOncePerPressOnTheMainThreadAndAsKeyStrokes) {
    if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
    std::string error;
    const auto session = XvfbSession::Start(400, 300, false, error);
    ASSERT_TRUE(session) << error;
    auto probe = session->Launch({PROBE_BINARY, "--frame-keys"});
    ASSERT_TRUE(probe);
    ASSERT_TRUE(probe->WaitForLine("begin", kStartLimit)) << probe->Output();
    const auto window = session->FindWindow("Probe", kStartLimit);
    ASSERT_TRUE(window);
    ASSERT_TRUE(session->Focus(window->id));

    const std::pair<const char*, int> keys[] = {{"F1", 112}, {"KP_3", 99}, {"p", 80}};
    for (const auto& [name, code] : keys) {
        const std::string number = std::to_string(code);
        ASSERT_TRUE(session->HoldKey(name, kKeyHold)) << name;
        EXPECT_TRUE(probe->WaitForLine("key " + number + " ", kLineLimit)) << name << "\n" << probe->Output();
        EXPECT_TRUE(probe->WaitForLine("released " + number + " ", kLineLimit)) << name << "\n" << probe->Output();
    }
    probe->Signal(SIGTERM);
    EXPECT_EQ(probe->Wait(kExitLimit), 0) << probe->Output();

    const std::string& output = probe->Output();
    for (const auto& [name, code] : keys) {
        const std::string number = std::to_string(code);
        EXPECT_EQ(CountLinesStartingWith(output, "down " + number + " repeat 0 "), 1) << name << "\n" << output;
        EXPECT_EQ(CountLinesStartingWith(output, "up " + number + " "), 1) << name << "\n" << output;
        EXPECT_EQ(CountLinesStartingWith(output, "pressed " + number + " "), 1) << name << "\n" << output;
        EXPECT_EQ(CountLinesStartingWith(output, "released " + number + " "), 1) << name << "\n" << output;
        EXPECT_EQ(CountLinesStartingWith(output, "key " + number + " "), 1) << name << "\n" << output;
        // In order: down, pressed in a frame, up, released in a frame.
        const std::size_t down = output.find("down " + number + " ");
        const std::size_t pressed = output.find("pressed " + number + " ");
        const std::size_t up = output.find("up " + number + " ");
        const std::size_t released = output.find("released " + number + " ");
        EXPECT_LT(down, pressed) << name;
        EXPECT_LT(down, up) << name;
        EXPECT_LT(up, released) << name;
    }
    EXPECT_EQ(CountLinesStartingWith(output, "text p "), 1) << output;
}

} // namespace
