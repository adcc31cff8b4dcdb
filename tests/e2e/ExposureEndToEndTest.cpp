// A window uncovered while another one is active, under a window manager on a server without a
// compositor: the uncovered part shows the game's own picture again, though its loop is paused.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::XvfbSession;

constexpr auto kStartLimit = 10s;
constexpr auto kExitLimit = 5s;
// How often the screen is looked at while waiting for a picture, and how many looks at most.
constexpr auto kLookEvery = 50ms;
constexpr int kLooks = 100;
// The recorder's scene fills its window with this colour; without the scene it is white.
constexpr std::uint32_t kSceneBackground = 0x1E3C5A;

std::vector<std::uint32_t> WindowPixels(const e2e::Screenshot& shot, const e2e::WindowGeometry& window) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) pixels.push_back(shot.At(window.x + x, window.y + y));
    return pixels;
}

int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()));
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
    return differing;
}

// Looks at the window until `wanted` holds for its pixels; the last pixels seen.
template <typename Wanted>
std::vector<std::uint32_t> LookUntil(const XvfbSession& session, const e2e::WindowGeometry& window, Wanted wanted) {
    std::vector<std::uint32_t> seen;
    for (int look = 0; look < kLooks; ++look) {
        if (const auto shot = session.Capture()) seen = WindowPixels(*shot, window);
        if (!seen.empty() && wanted(seen)) break;
        std::this_thread::sleep_for(kLookEvery);
    }
    return seen;
}

struct ExposureCase {
    const char* name;
    const char* present;
    bool fullRedraw;
};

constexpr ExposureCase kCases[] = {
    {"Surface", "surface", false},
    {"Renderer", "renderer", false},
    {"SurfaceFullRedraw", "surface", true},
    {"RendererFullRedraw", "renderer", true},
};

class UncoveredWhileInactive : public ::testing::TestWithParam<ExposureCase> {};

TEST_P(UncoveredWhileInactive, TheUncoveredPartShowsTheGamesOwnPicture) {
    if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
    std::string error;
    const auto session = XvfbSession::Start(1000, 700, true, error);
    ASSERT_TRUE(session) << error;
    e2e::Environment environment = e2e::PresentPathEnvironment(GetParam().present);
    if (GetParam().fullRedraw) environment["ZUMVO_FULL_REDRAW"] = "1";
    auto game = session->Launch({RECORDER_BINARY, "--scene", "--frame-loop", "--title", "Covered"}, environment);
    ASSERT_TRUE(game);
    const auto window = session->FindWindow("Covered", kStartLimit);
    ASSERT_TRUE(window);
    const auto own = LookUntil(*session, *window, [](const auto& pixels) { return pixels[0] == kSceneBackground; });
    ASSERT_EQ(own.empty() ? 0u : own[0], kSceneBackground) << "the scene never showed";

    // Another program's window over the game's; it takes the focus, so the game's loop pauses.
    auto cover = session->Launch({RECORDER_BINARY, "--title", "Cover", "--size", "300x200"});
    ASSERT_TRUE(cover);
    const auto covering = session->FindWindow("Cover", kStartLimit);
    ASSERT_TRUE(covering);
    ASSERT_TRUE(session->Tool(
        {"xdotool", "windowmove", "--sync", covering->id, std::to_string(window->x), std::to_string(window->y)}));
    ASSERT_TRUE(session->Focus(covering->id));
    const auto covered = LookUntil(*session, *window, [&](const auto& pixels) { return pixels != own; });
    ASSERT_GT(Differing(covered, own), 0) << "the game's window was not covered";

    // Moved away, still active: the game's window is uncovered while it is inactive.
    ASSERT_TRUE(session->Tool({"xdotool", "windowmove", "--sync", covering->id, "0", "0"}));
    const auto shown = LookUntil(*session, *window, [&](const auto& pixels) { return pixels == own; });
    session->SaveScreen(::testing::TempDir() + "zumvo-e2e-uncovered-" + GetParam().name + ".png");
    EXPECT_EQ(Differing(shown, own), 0) << "pixels of the uncovered window that are not the game's";

    cover->Signal(SIGTERM);
    EXPECT_EQ(cover->Wait(kExitLimit), 0);
    game->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(kExitLimit), 0);
}

INSTANTIATE_TEST_SUITE_P(EachPath, UncoveredWhileInactive, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExposureCase>& test) { return test.param.name; });

} // namespace
