// Failures whose box text does not say why get one more line on standard error naming the cause;
// sounds and fonts that quietly fall back say so there too, without a box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/media/Audio.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/MessageBox.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/MessageCapture.h"

namespace {

struct ExitCase {
    const char* name;
    bool withWindow; // device resources made first, as after the window exists
    // Runs inside EXPECT_EXIT, in a child process, so the exit it causes does not end the test
    // program.
    std::function<void()> fail;
    // A regular expression searched for in the child's standard error, which is why dots and
    // brackets are escaped.
    const char* stderrPattern;
};

// GoogleTest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class ExitCauses : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCauses, EndWithMinusOneAfterTheMessageAndItsCause) {
    const ExitCase& c = GetParam();
    // Removes an engine left by an earlier test, so that a case without a window does not find
    // device resources already made.
    testing_support::DestroyEngine();
    std::unique_ptr<testing_support::OffscreenEngine> offscreen;
    // Held in the outer scope so that the device resources are still there when the failing code
    // runs.
    if (c.withWindow) offscreen = std::make_unique<testing_support::OffscreenEngine>(40, 30);
    // An exit status keeps its low 8 bits, so the -1 the program ends with is seen here as 255.
    EXPECT_EXIT(c.fail(), testing::ExitedWithCode(255), c.stderrPattern);
}

// The function at the end names the tests after their cases, so a failure shows MissingBitmapFile
// rather than an index. The names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Messages, ExitCauses,
    ::testing::Values(
        ExitCase{"MissingBitmapFile", true, [] { Bitmap picture(String("no such folder/sheet.png")); },
                 "IMAGE LOADING ERROR File no such folder/sheet\\.png\n  cause: the file does not exist \\(looked "
                 "for from /"},
        ExitCase{"WindowWithoutASize", false,
                 [] {
                     // No game has configured this engine, so the title is unset as well and the
                     // expected text starts with "No Title".
                     GameEngine::Instance()->SetWidth(0);
                     GameEngine::Instance()->CreateDeviceResources();
                 },
                 "No Title: Create CreateDeviceResources Failed\n  cause: the game's GameConfigure set no size: "
                 "call AbstractGame::GameConfigure or SetWidth/SetHeight\n"},
        ExitCase{"FontWithoutAFamily", false, [] { Font font(String(""), 12.0f); },
                 "TEXTFORMAT BUILDING ERROR: \n  cause: the font family is empty\n"},
        ExitCase{"FontOfNoSize", false, [] { Font font(String("DejaVu Sans"), -2.0f); },
                 "TEXTFORMAT BUILDING ERROR: DejaVu Sans\n  cause: the size -2\\.0+ is not a positive number\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A resource bitmap made before the window decodes then; a missing one does not end the program: the
// message and its cause only.
TEST(MessageCause, AMissingResourceBitmapBeforeTheWindowNamesTheCauseAndGoesOn) {
    testing_support::DestroyEngine();
    // Makes an engine without opening a window, so the bitmap below is built before there are
    // device resources.
    GameEngine::Instance();
    testing_support::MessageCapture capture;
    testing::internal::CaptureStderr();
    const Bitmap bitmap(4242);
    // Fetching the text also ends the capture, so it comes before the checks, whose own output
    // then goes to the usual place.
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(bitmap.IsLoaded());
    // One message for the failure: the cause is added on standard error and does not become a
    // second box.
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_NE(written.find("RESOURCE IMAGE LOADING ERROR File. ID: 4242\n  cause: the program has no IMAGE resource "
                           "4242\n"),
              std::string::npos)
        << written;
    testing_support::DestroyEngine();
}

struct NoticeCase {
    const char* name;
    // Runs in the test process itself, as these failures are expected to return and let the
    // program go on.
    std::function<void()> act;
    const char* expected; // a line on standard error; empty: nothing at all
};

void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class Notices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(Notices, SayWhyOnStandardErrorWithoutABox) {
    const NoticeCase& c = GetParam();
    // Made before standard error is captured, so what the engine writes while starting up is not
    // taken for the action's notice.
    testing_support::OffscreenEngine offscreen(40, 30);
    testing_support::MessageCapture capture;
    testing::internal::CaptureStderr();
    c.act();
    const std::string written = testing::internal::GetCapturedStderr();
    // A sound or font that falls back must not raise a box, whatever it writes.
    EXPECT_EQ(capture.Count(), 0u);
    // A case with no expected line rules out a font notice alone, so unrelated lines on standard
    // error do not fail it.
    if (*c.expected == '\0') {
        EXPECT_EQ(written.find("[zumvo] font"), std::string::npos) << written;
    } else {
        // The pattern may match anywhere in the captured text, so other lines around the notice
        // are allowed.
        EXPECT_TRUE(testing::internal::RE::PartialMatch(written, testing::internal::RE(c.expected))) << written;
    }
}

// The last three cases expect silence: an installed family, a generic name and a different letter
// case all count as found. They rely on DejaVu Sans being installed on the machine.
INSTANTIATE_TEST_SUITE_P(
    Messages, Notices,
    ::testing::Values(
        NoticeCase{"MissingSoundFile", [] { Audio sound(String("no such folder/chime.wav")); },
                   "\\[zumvo\\] sound \"no such folder/chime\\.wav\" is not played: the file does not exist \\(looked "
                   "for from /.*\\)\n"},
        NoticeCase{"UnsupportedSoundType", [] { Audio sound(String("chime.xyz")); },
                   "\\[zumvo\\] sound \"chime\\.xyz\" is not played: its type is not supported \\(the name must end "
                   "in \\.mp3, \\.wav, \\.mid.*\\)\n"},
        NoticeCase{"UnsupportedSoundResourceType", [] { Audio sound(3, String("XYZ")); },
                   "\\[zumvo\\] sound resource 3 of type \"XYZ\" is not played: the type is not supported \\(MP3, "
                   "WAV, MID.*\\)\n"},
        NoticeCase{"MissingSoundResource", [] { Audio sound(4343, String("WAV")); },
                   "\\[zumvo\\] sound resource 4343 of type \"WAV\" is not played: the program has no such resource\n"},
        NoticeCase{"SubstitutedFontFamily", [] { Font font(String("Zumvo No Such Family"), 12.0f); },
                   "\\[zumvo\\] font family \"Zumvo No Such Family\" is not installed: text uses \"[^\"]+\" "
                   "instead\n"},
        NoticeCase{"InstalledFontFamily", [] { Font font(String("DejaVu Sans"), 12.0f); }, ""},
        NoticeCase{"GenericFontFamily", [] { Font font(String("monospace"), 12.0f); }, ""},
        NoticeCase{"FamilyWithAnotherCase", [] { Font font(String("dejavu sans"), 12.0f); }, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A substitute is named once per family, and the engine's own default font names none.
TEST(MessageCause, SubstituteIsNamedOncePerFamily) {
    testing_support::OffscreenEngine offscreen(40, 30);
    // From here to the fetch below, two fonts of the same missing family are made in sizes 12 and
    // 20, so a notice given per size rather than per family would appear twice.
    testing::internal::CaptureStderr();
    { Font first(String("Zumvo Family Once"), 12.0f); }
    { Font second(String("Zumvo Family Once"), 20.0f); }
    testing_support::OffscreenEngine again(40, 30); // a new engine makes its default font again
    const std::string written = testing::internal::GetCapturedStderr();
    const auto first = written.find("\"Zumvo Family Once\" is not installed");
    // Stops the test if the notice is missing, since the search after it starts from this
    // position.
    ASSERT_NE(first, std::string::npos) << written;
    // Starts one character past the first opening quote, so the search finds a second mention and
    // not the first again.
    EXPECT_EQ(written.find("\"Zumvo Family Once\"", first + 1), std::string::npos) << written;
    EXPECT_EQ(written.find("Consolas"), std::string::npos) << written;
}

// Without a display (as here), or with ZUMVO_MESSAGES=stderr, messages go to standard error and a burst
// of the same one is written once with its count; a test's capture still sees each of them.
TEST(MessageChannel, StandardErrorCollapsesABurstAndTheHandlerSeesEveryMessage) {
    // Chooses standard error even on a machine that has a display, so the result does not depend
    // on where the test runs.
    ASSERT_EQ(setenv("ZUMVO_MESSAGES", "stderr", 1), 0);
    testing_support::MessageCapture capture;
    testing::internal::CaptureStderr();
    // The first of the five is written and the other four are counted, which gives "repeated 4
    // more times".
    for (int i = 0; i < 5; ++i) platform::ShowMessageBox(L"Game", L"drawn outside", platform::MessageKind::Warning);
    // A different text ends the burst, so the count is written before this message and shows up in
    // the captured text.
    platform::ShowMessageBox(L"Game", L"another", platform::MessageKind::Warning);
    const std::string written = testing::internal::GetCapturedStderr();
    // Removed once the output has been fetched, so later tests do not run with this setting.
    unsetenv("ZUMVO_MESSAGES");
    // Five equal messages and one other make 6: the handler is called for each, before or apart
    // from the collapsing.
    EXPECT_EQ(capture.Count(), 6u);
    EXPECT_NE(written.find("[warning] Game: drawn outside\n  (repeated 4 more times)\n[warning] Game: another\n"),
              std::string::npos)
        << written;
}

} // namespace
