// The real programs in a real X server: the zumvo binary, and a recording game on the same engine.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::XvfbSession;

constexpr auto kStartLimit = 10s;
constexpr auto kExitLimit = 5s;
// Longer than two of the keyboard thread's 16 ms polls, so the press is always seen.
constexpr auto kKeyHold = 80ms;

class EndToEnd : public ::testing::Test {
protected:
    void Start(int width, int height, bool windowManager) {
        if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
        std::string error;
        session = XvfbSession::Start(width, height, windowManager, error);
        ASSERT_TRUE(session) << error;
    }
    void TearDown() override {
        if (HasFailure() && session) {
            const std::string path =
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png";
            session->SaveScreen(path);
        }
    }
    e2e::Process Launch(const std::vector<std::string>& arguments) {
        auto process = session->Launch(arguments);
        EXPECT_TRUE(process) << arguments[0];
        return std::move(*process);
    }
    // The window with this title, once it has the keyboard focus that the keys sent to it need.
    std::optional<e2e::WindowGeometry> FindFocused(const std::string& title) {
        auto found = session->FindWindow(title, kStartLimit);
        if (found && !session->Focus(found->id)) return std::nullopt;
        return found;
    }
    // Starts the server and the recorder with these options, and waits for its "begin" and its focused
    // window. `window` stays empty when any step was skipped or failed.
    void StartRecorder(int width, int height, bool windowManager, std::vector<std::string> options) {
        Start(width, height, windowManager);
        if (!session) return;
        options.insert(options.begin(), RECORDER_BINARY);
        recorder = Launch(options);
        ASSERT_TRUE(recorder->WaitForLine("begin", kStartLimit));
        window = FindFocused("Recorder");
        ASSERT_TRUE(window);
    }
    std::unique_ptr<XvfbSession> session;
    std::optional<e2e::Process> recorder;
    std::optional<e2e::WindowGeometry> window;
};

// Takes screenshots until one satisfies `done` or `limit` passes; the last one taken.
template <typename Condition>
std::optional<e2e::Screenshot> CaptureWhen(const XvfbSession& session, Condition done,
                                           std::chrono::milliseconds limit = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + e2e::TimeLimit(limit);
    std::optional<e2e::Screenshot> shot;
    do {
        shot = session.Capture();
        if (shot && done(*shot)) break;
    } while (std::chrono::steady_clock::now() < deadline);
    return shot;
}

// Waits until the window's geometry satisfies `done`; the last geometry read.
template <typename Condition>
std::optional<e2e::WindowGeometry> GeometryWhen(const XvfbSession& session, const std::string& id, Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + e2e::TimeLimit(3s);
    std::optional<e2e::WindowGeometry> geometry;
    do {
        geometry = session.Geometry(id);
        if (geometry && done(*geometry)) break;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return geometry;
}

// The board of 4 x 4 tiles, as one picture.
std::vector<std::uint32_t> Board(const e2e::Screenshot& shot, const e2e::WindowGeometry& window) {
    std::vector<std::uint32_t> pixels;
    for (int y = 110; y < 630; y += 4) {
        for (int x = 10; x < 490; x += 4) pixels.push_back(shot.At(window.x + x, window.y + y));
    }
    return pixels;
}

TEST_F(EndToEnd, ZumvoOnABareServerIsCentredPlaysByKeysAndEndsInOrder) {
    Start(1024, 768, false);
    if (!session) return;
    auto zumvo = Launch({ZUMVO_BINARY});
    window = FindFocused("Zumvo");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 500);
    EXPECT_EQ(window->height, 700);
    EXPECT_EQ(window->x, (1024 - 500) / 2);
    EXPECT_EQ(window->y, (768 - 700) / 2);

    // The first paint covers the black of the bare screen.
    const auto painted = [&](const e2e::Screenshot& shot) { return shot.At(window->x + 250, window->y + 5) != 0; };
    const auto before = CaptureWhen(*session, painted);
    ASSERT_TRUE(before && painted(*before));
    // Two tiles on an empty board: at least one of the four directions moves something.
    for (const char* key : {"Left", "Up", "Right", "Down"}) ASSERT_TRUE(session->HoldKey(key, kKeyHold));
    const auto moved = [&](const e2e::Screenshot& shot) { return Board(shot, *window) != Board(*before, *window); };
    const auto after = CaptureWhen(*session, moved);
    ASSERT_TRUE(after);
    EXPECT_TRUE(moved(*after));
    ASSERT_TRUE(session->HoldKey("Escape", kKeyHold));
    EXPECT_TRUE(zumvo.Running());

    // Without a window manager nobody closes windows; a termination request ends the loop the same way.
    zumvo.Signal(SIGTERM);
    EXPECT_EQ(zumvo.Wait(kExitLimit), 0) << zumvo.Output();
}

TEST_F(EndToEnd, ZumvoUnderAWindowManagerCentresItsFrameAndClosesWithAltF4) {
    Start(1024, 768, true);
    if (!session) return;
    auto zumvo = Launch({ZUMVO_BINARY});
    window = FindFocused("Zumvo");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 500);
    EXPECT_EQ(window->height, 700);
    const auto frame = session->Frame(window->id);
    EXPECT_GT(frame.top, 0); // captioned
    const int outerWidth = 500 + frame.left + frame.right;
    const int outerHeight = 700 + frame.top + frame.bottom;
    EXPECT_EQ(window->x - frame.left, (1024 - outerWidth) / 2);
    EXPECT_EQ(window->y - frame.top, (768 - outerHeight) / 2);

    ASSERT_TRUE(session->HoldKey("alt", kKeyHold)); // Alt alone opens nothing and closes nothing
    EXPECT_FALSE(zumvo.Wait(100ms).has_value());
    ASSERT_TRUE(session->CloseWithAltF4(window->id));
    EXPECT_EQ(zumvo.Wait(kExitLimit), 0) << zumvo.Output();
}

TEST_F(EndToEnd, WithoutTheFrameLoopTheWindowIsWhiteKeysArriveAtReleaseAndNoFrameRuns) {
    StartRecorder(800, 600, true, {"--size", "300x200"});
    if (!window) return;
    const auto white = [&](const e2e::Screenshot& shot) {
        for (int y = 0; y < 200; y += 10) {
            for (int x = 0; x < 300; x += 10) {
                if (shot.At(window->x + x, window->y + y) != 0xFFFFFFu) return false;
            }
        }
        return true;
    };
    const auto shot = CaptureWhen(*session, white);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(white(*shot));

    ASSERT_TRUE(session->HoldKey("Left", 300ms));
    ASSERT_TRUE(recorder->WaitForLine("key 37 ", 2s));
    ASSERT_TRUE(session->HoldKey("Escape", kKeyHold));
    ASSERT_TRUE(recorder->WaitForLine("key 27 ", 2s));
    ASSERT_TRUE(session->CloseWithAltF4(window->id));
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
    const std::string& output = recorder->Output();
    EXPECT_NE(output.find("updates 0\n"), std::string::npos) << output;
    // One stroke per held key, one GameFinish.
    EXPECT_EQ(output.find("key 37"), output.rfind("key 37")) << output;
    EXPECT_EQ(output.find("finish"), output.rfind("finish")) << output;
}

TEST_F(EndToEnd, WithTheFrameLoopFramesRunAndTheProgramEndsOnceOnClose) {
    StartRecorder(800, 600, true, {"--frame-loop"});
    if (!window) return;
    ASSERT_TRUE(session->HoldKey("Left", kKeyHold));
    ASSERT_TRUE(recorder->WaitForLine("key 37 ", 2s));
    ASSERT_TRUE(session->CloseWithAltF4(window->id));
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
    const std::string& output = recorder->Output();
    EXPECT_EQ(output.find("updates 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("finish"), std::string::npos) << output;
}

TEST_F(EndToEnd, FullScreenIsRefusedWhenTheScreenHasNoModeOfTheGamesSize) {
    Start(1024, 768, true);
    if (!session) return;
    recorder = Launch({RECORDER_BINARY, "--size", "500x700", "--fullscreen"});
    ASSERT_TRUE(recorder->WaitForLine("fullscreen", kStartLimit));
    EXPECT_NE(recorder->Output().find("fullscreen 0"), std::string::npos) << recorder->Output();
    window = FindFocused("Recorder");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 500);
    EXPECT_EQ(window->height, 700);
    EXPECT_GT(session->Frame(window->id).top, 0);
    ASSERT_TRUE(session->CloseWithAltF4(window->id));
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
}

TEST_F(EndToEnd, FullScreenOnAScreenOfTheGamesSizeDropsTheFrameAndLeavingRestoresIt) {
    StartRecorder(500, 700, true, {"--size", "500x700"});
    if (!window) return;
    const auto frame = session->Frame(window->id);
    EXPECT_GT(frame.top, 0);

    ASSERT_TRUE(session->HoldKey("f", kKeyHold));
    ASSERT_TRUE(recorder->WaitForLine("fullscreen", 2s));
    EXPECT_NE(recorder->Output().find("fullscreen 1 0 0"), std::string::npos) << recorder->Output();
    const auto full =
        GeometryWhen(*session, window->id, [](const e2e::WindowGeometry& g) { return g.x == 0 && g.y == 0; });
    ASSERT_TRUE(full);
    EXPECT_EQ(full->x, 0);
    EXPECT_EQ(full->y, 0);
    EXPECT_EQ(full->width, 500);
    EXPECT_EQ(full->height, 700);
    EXPECT_EQ(session->Frame(window->id).top, 0);

    ASSERT_TRUE(session->HoldKey("l", kKeyHold));
    ASSERT_TRUE(recorder->WaitForLine("windowed", 2s));
    EXPECT_NE(recorder->Output().find("windowed 1"), std::string::npos) << recorder->Output();
    const auto back =
        GeometryWhen(*session, window->id, [&](const e2e::WindowGeometry& g) { return g.y == window->y; });
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 500);
    EXPECT_EQ(back->height, 700);
    EXPECT_EQ(back->x, window->x);
    EXPECT_EQ(back->y, window->y);
    EXPECT_GT(session->Frame(window->id).top, 0);
    ASSERT_TRUE(session->CloseWithAltF4(window->id));
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
}

TEST(NoDisplay, ZumvoRefusesToRunInvisibly) {
    auto zumvo = e2e::Process::Start(
        {ZUMVO_BINARY},
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
    ASSERT_TRUE(zumvo);
    const auto code = zumvo->Wait(kExitLimit);
    ASSERT_TRUE(code);
    EXPECT_NE(*code, 0);
}

} // namespace

namespace {

// Standard output is a pipe here, so the console is a terminal window where one can be had.
TEST_F(EndToEnd, TheConsoleIsATerminalWindowWhereAnEmulatorIsInstalledAndNothingOtherwise) {
    Start(1024, 768, false);
    if (!session) return;
    recorder = Launch({RECORDER_BINARY, "--console"});
    ASSERT_TRUE(recorder->WaitForLine("console ", kStartLimit));
    if (!e2e::IsInstalled("xterm")) {
        EXPECT_NE(recorder->Output().find("console 0\n"), std::string::npos) << recorder->Output();
    } else {
        // Bright green on black: the attribute arithmetic as the terminal shows it.
        EXPECT_NE(recorder->Output().find("console 10\n"), std::string::npos) << recorder->Output();
        const auto console = session->FindWindow("Console Recorder", kStartLimit);
        ASSERT_TRUE(console);
        const auto greenText = [&](const e2e::Screenshot& shot) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 200; ++x) {
                    const std::uint32_t pixel = shot.At(console->x + x, console->y + y);
                    if (((pixel >> 8) & 0xFF) > 200 && (pixel >> 16) < 100 && (pixel & 0xFF) < 100) return true;
                }
            }
            return false;
        };
        const auto shot = CaptureWhen(*session, greenText);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(greenText(*shot));
    }
    recorder->Signal(SIGTERM);
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
}

} // namespace

namespace {

// Physical keys of every kind reach the key table under their virtual-key codes.
TEST_F(EndToEnd, KeysOfEveryKindArriveUnderTheirVirtualKeyCodes) {
    StartRecorder(800, 600, false, {"--many-keys"});
    if (!window) return;
    const std::pair<const char*, int> keys[] = {{"a", 65},      {"1", 49},       {"F12", 123},
                                                {"space", 32},  {"Tab", 9},      {"KP_0", 96},
                                                {"comma", 188}, {"Shift_R", 16}, {"Home", 36}};
    for (const auto& [name, code] : keys) {
        ASSERT_TRUE(session->HoldKey(name, kKeyHold));
        EXPECT_TRUE(recorder->WaitForLine("key " + std::to_string(code) + " ", 2s)) << name;
    }
    recorder->Signal(SIGTERM);
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
}

// The pointer's position on the screen, from xdotool's getmouselocation.
std::optional<std::pair<int, int>> PointerAt(const XvfbSession& session) {
    const auto answer = session.Tool({"xdotool", "getmouselocation", "--shell"});
    if (!answer) return std::nullopt;
    const std::size_t x = answer->find("X=");
    const std::size_t y = answer->find("Y=");
    if (x == std::string::npos || y == std::string::npos) return std::nullopt;
    return std::pair{std::atoi(answer->c_str() + x + 2), std::atoi(answer->c_str() + y + 2)};
}

// A wheel turn reaches the window under the pointer, at the pointer's place in it.
TEST_F(EndToEnd, WheelButtonsFourAndFiveArriveAsNotchesExceptOverATextBox) {
    StartRecorder(800, 600, true, {"--textbox"});
    if (!window) return;
    const auto turn = [&](int x, int y, const char* button) {
        // The window manager may still be placing the window: the pointer is moved to the window where it
        // is now, and the click waits until the pointer is seen there and the window has stayed put.
        const bool over = e2e::WaitUntil(2s, [&] {
            const auto now = session->Geometry(window->id);
            if (!now) return false;
            const int screenX = now->x + x;
            const int screenY = now->y + y;
            if (!session->Tool({"xdotool", "mousemove", "--sync", std::to_string(screenX), std::to_string(screenY)}))
                return false;
            const auto pointer = PointerAt(*session);
            const auto after = session->Geometry(window->id);
            return pointer && *pointer == std::pair{screenX, screenY} && after && after->x == now->x &&
                   after->y == now->y;
        });
        return over && session->Tool({"xdotool", "click", button}).has_value();
    };
    ASSERT_TRUE(turn(150, 100, "4"));
    EXPECT_TRUE(recorder->WaitForLine("wheel 150 100 120 0", 2s)) << recorder->Output();
    ASSERT_TRUE(turn(40, 15, "5")); // over the text box: nobody's
    ASSERT_TRUE(turn(200, 120, "5"));
    EXPECT_TRUE(recorder->WaitForLine("wheel 200 120 -120 0", 2s)) << recorder->Output();
    recorder->Signal(SIGTERM);
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
    const std::string& output = recorder->Output();
    EXPECT_EQ(output.find("wheel 40 "), std::string::npos) << output;
    // A click of a wheel button is one notch, not a press and a release.
    EXPECT_EQ(output.find("wheel 150"), output.rfind("wheel 150")) << output;
}

// A real message box: shown over the window, captioned with the title, modal until dismissed.
TEST_F(EndToEnd, AMessageBoxIsARealWindowThatHoldsTheCallerUntilItIsClosed) {
    Start(800, 600, true);
    if (!session) return;
    recorder = Launch({RECORDER_BINARY, "--message"});
    ASSERT_TRUE(recorder->WaitForLine("message\n", kStartLimit));
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + e2e::TimeLimit(kStartLimit);
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        const auto tree = session->Tool({"xwininfo", "-root", "-tree"});
        // The game window is titled Recorder too, so two windows carry the title while the box is up.
        shown = tree && tree->find("\"Recorder\"") != tree->rfind("\"Recorder\"");
        if (!shown) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(shown);
    recorder->ReadAvailable();
    EXPECT_EQ(recorder->Output().find("message closed"), std::string::npos);
    ASSERT_TRUE(session->Key("Return"));
    ASSERT_TRUE(recorder->WaitForLine("message closed", 3s));
    recorder->Signal(SIGTERM);
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
}

} // namespace
