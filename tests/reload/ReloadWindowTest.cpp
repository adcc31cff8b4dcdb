// zumvo-run with a real window in a private X server: a rebuilt game library is swapped in while the
// window stays open, and the screen shows the new code's picture.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/XvfbSession.h"
#include "tests/headless/HeadlessRun.h"

namespace {
using namespace std::chrono_literals;
constexpr auto kLimit = 30s;

// Whether the file is mapped into the process, as its /proc/<pid>/maps lists it.
bool IsMapped(pid_t process, const std::string& fileName) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + fileName) != std::string::npos) return true;
    return false;
}

// Waits until the window's centre shows `rgb`; false when it did not within the limit.
bool WaitForColour(const e2e::XvfbSession& session, const e2e::WindowGeometry& window, std::uint32_t rgb) {
    const auto end = std::chrono::steady_clock::now() + kLimit;
    do {
        const auto shot = session.Capture();
        if (shot && shot->At(window.x + window.width / 2, window.y + window.height / 2) == rgb) return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

struct Builds {
    const char* name;
    const char* first;
    const char* second;
};

class ReloadWindow : public testing::TestWithParam<Builds> {};

TEST_P(ReloadWindow, TheWindowStaysOpenThroughTheSwapAndShowsTheNewBuild) {
    if (!e2e::XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
    std::string error;
    const auto session = e2e::XvfbSession::Start(400, 300, false, error);
    ASSERT_TRUE(session) << error;
    const std::string folder = headless::FreshFolder(std::string("reload-window-") + GetParam().name);
    const std::string library = folder + "libprobe.so";
    std::filesystem::copy_file(GetParam().first, library);
    auto host = session->Launch({ZUMVO_RUN_BINARY, library});
    ASSERT_TRUE(host);
    const auto window = session->FindWindow("Reload probe", kLimit);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForColour(*session, *window, 0xC82828)) << host->Output();
    EXPECT_TRUE(IsMapped(host->Id(), "1-libprobe.so"));

    std::filesystem::copy_file(GetParam().second, library + ".new");
    std::filesystem::rename(library + ".new", library);
    ASSERT_TRUE(host->WaitForLine("the state kept; the old code is unloaded", kLimit)) << host->Output();
    EXPECT_TRUE(WaitForColour(*session, *window, 0x2828C8));
    const auto after = session->FindWindow("Reload probe", kLimit);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->id, window->id);
    EXPECT_FALSE(IsMapped(host->Id(), "1-libprobe.so"));
    EXPECT_TRUE(IsMapped(host->Id(), "2-libprobe.so"));
    EXPECT_NE(host->Output().find("probe 40 40 200 load at "), std::string::npos) << host->Output();

    host->Signal(SIGTERM);
    EXPECT_EQ(host->Wait(kLimit), 0);
}
INSTANTIATE_TEST_SUITE_P(Loops, ReloadWindow,
                         testing::Values(Builds{"FrameLoop", PROBE_RED, PROBE_BLUE},
                                         Builds{"PaintingOnDemand", PROBE_STILL_RED, PROBE_STILL_BLUE}),
                         [](const testing::TestParamInfo<Builds>& builds) { return builds.param.name; });
} // namespace
