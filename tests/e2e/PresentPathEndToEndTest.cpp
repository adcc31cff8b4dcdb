// Both present paths of the real window on a real X server (the renderer through Mesa's software
// OpenGL there): the same picture to the pixel, windowed and full screen, pacing to the refresh with
// vertical sync, and a lost target ending the program in order.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using e2e::XvfbSession;

constexpr auto kStartLimit = 10s;
constexpr auto kExitLimit = 5s;
// The recorder's scene fills its window with this colour.
constexpr std::uint32_t kSceneBackground = 0x1E3C5A;
constexpr const char* kPaths[] = {"surface", "renderer"};

std::unique_ptr<XvfbSession> StartServer(int width, int height, bool windowManager) {
    std::string error;
    auto session = XvfbSession::Start(width, height, windowManager, error);
    EXPECT_TRUE(session) << error;
    return session;
}

// The recorder with its standard error in the output we read, on the given present path.
std::optional<e2e::Process> LaunchRecorder(const XvfbSession& session, const std::string& path,
                                           const std::vector<std::string>& options) {
    std::vector<std::string> command{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", RECORDER_BINARY};
    command.insert(command.end(), options.begin(), options.end());
    return session.Launch(command, e2e::PresentPathEnvironment(path));
}

// Whether the process has OpenGL's software rasteriser loaded: the renderer path draws through it,
// the window surface never touches OpenGL.
bool UsesOpenGl(pid_t id) {
    std::ifstream maps("/proc/" + std::to_string(id) + "/maps");
    std::stringstream text;
    text << maps.rdbuf();
    const std::string mapped = text.str();
    return mapped.find("swrast_dri") != std::string::npos || mapped.find("libgallium") != std::string::npos;
}

long long MicrosecondsAfter(const std::string& output, const std::string& label) {
    const std::size_t at = output.find(label);
    if (at == std::string::npos) return -1;
    return std::stoll(output.substr(at + label.size()));
}

// Frames per second between the recorder's 30th and 90th update.
double FrameRate(const std::string& output) {
    const long long first = MicrosecondsAfter(output, "update 30 at ");
    const long long last = MicrosecondsAfter(output, "update 90 at ");
    if (first < 0 || last <= first) return -1;
    return 60.0 / (static_cast<double>(last - first) / 1e6);
}

struct Shown {
    std::optional<e2e::Screenshot> screen;
    bool openGl = false;
    std::string output;
};

// The whole screen while the recorder's scene runs on one path, after frames have settled.
Shown ShowScene(const XvfbSession& session, const std::string& path, const std::vector<std::string>& options) {
    Shown shown;
    auto recorder = LaunchRecorder(session, path, options);
    if (!recorder || !recorder->WaitForLine("update 90", kStartLimit)) {
        ADD_FAILURE() << path << ": no frames: " << (recorder ? recorder->Output() : "");
        return shown;
    }
    shown.openGl = UsesOpenGl(recorder->Id());
    shown.screen = session.Capture();
    recorder->Signal(SIGTERM);
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
    shown.output = recorder->Output();
    EXPECT_EQ(shown.output.find("ZUMVO_PRESENT"), std::string::npos) << shown.output;
    return shown;
}

int DifferentPixels(const e2e::Screenshot& a, const e2e::Screenshot& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int different = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) different += a.At(x, y) != b.At(x, y);
    return different;
}

struct PictureCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    std::vector<std::string> options;
    int left; ///< where the window's client area lies on the screen
    int top;
};

void PrintTo(const PictureCase& test, std::ostream* out) { *out << test.name; }

class PresentPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PresentPicture, TheRendererShowsExactlyThePictureOfTheSurface) {
    if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
    const PictureCase& test = GetParam();
    std::vector<std::string> options{"--scene", "--frame-loop", "--size", "300x200"};
    options.insert(options.end(), test.options.begin(), test.options.end());
    Shown shown[2];
    for (int i = 0; i < 2; ++i) {
        const auto session = StartServer(test.screenWidth, test.screenHeight, false);
        if (!session) return;
        shown[i] = ShowScene(*session, kPaths[i], options);
        ASSERT_TRUE(shown[i].screen) << kPaths[i];
        if (!test.options.empty()) {
            EXPECT_NE(shown[i].output.find("fullscreen 1 0 0"), std::string::npos) << shown[i].output;
        }
        if (::testing::Test::HasFailure()) session->SaveScreen(std::string(test.name) + "-" + kPaths[i] + ".png");
    }
    EXPECT_FALSE(shown[0].openGl) << "the surface path loaded OpenGL";
    EXPECT_TRUE(shown[1].openGl) << "the renderer path did not draw through OpenGL";
    // The scene is really there (two black screens would match as well): its background at the window's
    // corner, and something else where the ellipse is.
    const e2e::Screenshot& surface = *shown[0].screen;
    EXPECT_EQ(surface.At(test.left + 2, test.top + 2), kSceneBackground);
    EXPECT_NE(surface.At(test.left + 80, test.top + 70), kSceneBackground);
    EXPECT_EQ(DifferentPixels(surface, *shown[1].screen), 0);
}

const PictureCase kPictureCases[] = {
    {"Windowed", 400, 300, {}, 50, 50},
    {"FullScreen", 300, 200, {"--fullscreen"}, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(BothPaths, PresentPicture, ::testing::ValuesIn(kPictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& testCase) { return testCase.param.name; });

class PresentPath : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
    }
};

// Xvfb reports no refresh rate, so 60 Hz is the pace; SDL's own wait behind the renderer's vsync comes
// to about 62. Without vertical sync frames follow each other as fast as they are drawn.
TEST_P(PresentPath, VerticalSyncPacesFramesToTheRefreshAndWithoutItTheyRunFreely) {
    const auto session = StartServer(400, 300, false);
    if (!session) return;
    for (const bool paced : {true, false}) {
        std::vector<std::string> options{"--scene", "--frame-loop", "--size", "300x200"};
        if (!paced) options.push_back("--no-vsync");
        auto recorder = LaunchRecorder(*session, GetParam(), options);
        ASSERT_TRUE(recorder);
        ASSERT_TRUE(recorder->WaitForLine("update 90", kStartLimit)) << recorder->Output();
        recorder->Signal(SIGTERM);
        EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
        const double rate = FrameRate(recorder->Output());
        if (paced) {
            EXPECT_GT(rate, 0) << recorder->Output();
            EXPECT_LE(rate, 66.0) << recorder->Output();
        } else {
            EXPECT_GT(rate, 100.0) << recorder->Output();
        }
    }
}

// A lost target shows the box once, presents nothing more, and GameFinish runs after the box is closed.
TEST_P(PresentPath, ALostTargetShowsItsBoxAndTheProgramEndsInOrder) {
    const auto session = StartServer(800, 600, true);
    if (!session) return;
    auto recorder = LaunchRecorder(*session, GetParam(), {"--scene", "--frame-loop", "--lose-target"});
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->WaitForLine("RenderTarget lost", kStartLimit)) << recorder->Output();
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + e2e::TimeLimit(kStartLimit);
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        const auto tree = session->Tool({"xwininfo", "-root", "-tree"});
        shown = tree && tree->find("\"Recorder\"") != tree->rfind("\"Recorder\"");
        if (!shown) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(shown) << recorder->Output();
    ASSERT_TRUE(session->Key("Return"));
    EXPECT_EQ(recorder->Wait(kExitLimit), 0) << recorder->Output();
    const std::string& output = recorder->Output();
    EXPECT_EQ(output.find("RenderTarget lost"), output.rfind("RenderTarget lost")) << output;
    EXPECT_EQ(output.find("finish at"), output.rfind("finish at")) << output;
    EXPECT_NE(output.find("finish at"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Each, PresentPath, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                             return std::string(testCase.param);
                         });

} // namespace
