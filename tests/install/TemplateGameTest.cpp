// The game zumvo-new-game makes, as install.template built it against an installed engine: in a real
// X server the ball follows the pointer xdotool moves, and headless it follows the script's moves.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageDecoder.h"
#include "tests/e2e/XvfbSession.h"
#include "tests/support/TestSounds.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kBall = 0x285aa0;       // COLOR(40, 90, 160) in the template
constexpr std::uint32_t kBackground = 0xfafaf5; // FillWindow(250, 250, 245)
constexpr int kStartX = 320;                    // where the ball is before the pointer moves
constexpr int kStartY = 240;

struct Point {
    int x;
    int y;
};
// Far enough apart that the 30-pixel ball at one never covers the centre of the next.
constexpr Point kMoves[] = {{100, 120}, {520, 380}, {60, 420}};

bool GameBuilt() { return std::filesystem::exists(TEMPLATE_GAME); }

TEST(TemplateGame, InAWindowTheBallFollowsThePointer) {
    ASSERT_TRUE(GameBuilt()) << TEMPLATE_GAME << " (install.template makes it)";
    if (!e2e::XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
    std::string error;
    const auto session = e2e::XvfbSession::Start(800, 600, false, error);
    ASSERT_TRUE(session) << error;
    // The pointer starts off the window, so the moves below are the only ones over it.
    ASSERT_TRUE(session->Tool({"xdotool", "mousemove", "799", "599"}));
    // Whatever fails below, the screen is kept for a person to look at.
    struct ScreenOnFailure {
        const e2e::XvfbSession& session;
        ~ScreenOnFailure() {
            if (::testing::Test::HasFailure()) session.SaveScreen("TemplateGame-window.png");
        }
    } keep{*session};
    auto game = session->Launch({TEMPLATE_GAME});
    ASSERT_TRUE(game);
    const auto window = session->FindWindow("SpaceRace", 10s);
    ASSERT_TRUE(window) << "no window within 10 s; the game " << (game->Running() ? "still runs" : "has ended")
                        << ", its output: " << game->Output();

    // Screenshots until the ball shows at `ball` and `gone` is background again, or a limit passes.
    const auto showsBallAt = [&](Point ball, Point gone) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        do {
            const auto shot = session->Capture();
            if (shot && shot->At(window->x + ball.x, window->y + ball.y) == kBall &&
                shot->At(window->x + gone.x, window->y + gone.y) == kBackground)
                return true;
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    };
    ASSERT_TRUE(showsBallAt({kStartX, kStartY}, kMoves[0])) << "the first picture";
    Point last{kStartX, kStartY};
    for (const Point& move : kMoves) {
        SCOPED_TRACE(::testing::Message() << "pointer to " << move.x << ", " << move.y);
        ASSERT_TRUE(session->Tool(
            {"xdotool", "mousemove", std::to_string(window->x + move.x), std::to_string(window->y + move.y)}));
        EXPECT_TRUE(showsBallAt(move, last));
        last = move;
    }
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(5s), std::optional<int>(0));
}

TEST(TemplateGame, HeadlessTheBallFollowsTheScriptedPointer) {
    ASSERT_TRUE(GameBuilt()) << TEMPLATE_GAME << " (install.template makes it)";
    const std::filesystem::path folder = testing_support::MakeTestFolder("template-headless");
    std::ofstream(folder / "moves.txt") << "2 mouse move " << kMoves[0].x << " " << kMoves[0].y << "\n";
    const auto out = e2e::RunCommand({TEMPLATE_GAME}, {{"DISPLAY", std::nullopt},
                                                       {"ZUMVO_HEADLESS", "1"},
                                                       {"ZUMVO_FIXED_STEP", "0.016667"},
                                                       {"ZUMVO_INPUT", (folder / "moves.txt").string()},
                                                       {"ZUMVO_CAPTURE", (folder / "frame-%d.png").string()},
                                                       {"ZUMVO_CAPTURE_FRAMES", "1,3"},
                                                       {"ZUMVO_FRAMES", "3"}});
    ASSERT_TRUE(out);
    const auto before = platform::DecodeImageFile(platform::FromUtf8((folder / "frame-1.png").string()));
    const auto after = platform::DecodeImageFile(platform::FromUtf8((folder / "frame-3.png").string()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(before && after);
    const auto rgb = [](const platform::Image& image, Point at) { return image.GetPixel(at.x, at.y) & 0xffffff; };
    EXPECT_EQ(rgb(*before, {kStartX, kStartY}), kBall);
    EXPECT_EQ(rgb(*before, kMoves[0]), kBackground);
    EXPECT_EQ(rgb(*after, kMoves[0]), kBall);
    EXPECT_EQ(rgb(*after, {kStartX, kStartY}), kBackground);
}

} // namespace
