// The controls example in a real X server: a real click, real typing and Tab between two controls.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::XvfbSession;

// Runs the controls example as a separate process on an X server started for the test, sends it
// input through the X tools, and judges it by screen pixels and by the lines it prints. Input
// starts only after the window, the ready line and the first picture have appeared. The steps
// build on each other: later ones rely on the focus and the text left by earlier ones.
constexpr auto kStartLimit = 10s;
constexpr auto kEventLimit = 3s;

class ControlsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
        std::string error;
        session = XvfbSession::Start(800, 600, false, error);
        ASSERT_TRUE(session) << error;
    }
    void TearDown() override {
        // `session` is null when SetUp skipped or the server did not start, and TearDown runs even
        // then.
        if (HasFailure() && session) session->SaveScreen("ControlsEndToEnd.png");
    }

    /// Clicks at a point of the window's client area.
    bool Click(const e2e::WindowGeometry& window, int x, int y) const {
        // The pointer is moved in screen coordinates, so the window's position is added: with the
        // window at (50, 50), the point (140, 35) becomes (190, 85).
        return session
            ->Tool({"xdotool", "mousemove", std::to_string(window.x + x), std::to_string(window.y + y), "click", "1"})
            .has_value();
    }

    std::unique_ptr<XvfbSession> session;
};

TEST_F(ControlsEndToEnd, ClickTypeAndTabDriveTheRealControls) {
    auto example = session->Launch({CONTROLS_EXAMPLE_BINARY});
    ASSERT_TRUE(example);
    const auto window = session->FindWindow("Controls", kStartLimit);
    ASSERT_TRUE(window);
    ASSERT_TRUE(example->WaitForLine("ready", kStartLimit));

    // The text box spans (20, 20)-(260, 50), the button (270, 20)-(380, 50), both drawn over the picture.
    std::optional<e2e::Screenshot> shot;
    const auto deadline = std::chrono::steady_clock::now() + e2e::TimeLimit(kEventLimit);
    // Stops on the expected colour, a failed capture or the deadline. After a timeout `shot` still
    // holds the last picture, so the checks below report what was there.
    do { // until the first picture is on the screen
        shot = session->Capture();
    } while (shot && shot->At(window->x + 10, window->y + 10) != 0xDEE4EAu &&
             std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(window->x + 20, window->y + 20), 0xC0BCB8u) << "the text box's border";
    EXPECT_EQ(shot->At(window->x + 200, window->y + 25), 0xFFFFFFu) << "its white inside";
    // The far edges are exclusive: a button ending at (380, 50) has its last pixel at (379, 49).
    EXPECT_EQ(shot->At(window->x + 379, window->y + 49), 0xC0BCB8u) << "the button's border";
    EXPECT_EQ(shot->At(window->x + 275, window->y + 25), 0xF6F5F4u) << "its face";
    EXPECT_EQ(shot->At(window->x + 10, window->y + 10), 0xDEE4EAu) << "the game's picture around them";
    // The middle of the text box, which takes the focus for the typing.
    ASSERT_TRUE(Click(*window, 140, 35));
    // Selects what the box holds, so the typed word replaces it.
    ASSERT_TRUE(session->Key("ctrl+a"));
    ASSERT_TRUE(session->Tool({"xdotool", "type", "--delay", "20", "hello"}));
    ASSERT_TRUE(session->Key("Return"));
    EXPECT_TRUE(example->WaitForLine("entered hello", kEventLimit)) << example->Output();

    ASSERT_TRUE(session->Key("Tab"));
    ASSERT_TRUE(session->Key("space"));
    EXPECT_TRUE(example->WaitForLine("clicked 1 hello", kEventLimit)) << "Tab moved the focus to the button";

    // The count goes on from the key press, so mouse and keyboard must reach the same button.
    ASSERT_TRUE(Click(*window, 320, 35));
    EXPECT_TRUE(example->WaitForLine("clicked 2 hello", kEventLimit)) << example->Output();

    example->Signal(SIGTERM);
    // Zero means the example handled the signal and exited normally.
    EXPECT_EQ(example->Wait(5s), 0);
}

} // namespace
