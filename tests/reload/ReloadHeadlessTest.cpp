// zumvo-run on a driven, headless run: the game library is replaced while the host waits before a
// chosen frame, and the captured frames show what the new code drew and what the state carried.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageDecoder.h"
#include "tests/headless/HeadlessRun.h"

namespace {
// Each wait gets this limit for itself: RunWithSwap waits once for the announcement and once for
// the exit, so one run may take up to twice as long.
constexpr auto kLimit = std::chrono::seconds(60);
// Colours are 0xAARRGGBB, as GetPixel returns them. 0xC82828 is 200, 40, 40, and kBlue is the "40
// 40 200" that the blue probe prints.
constexpr std::uint32_t kRed = 0xFFC82828u;
constexpr std::uint32_t kBlue = 0xFF2828C8u;
constexpr std::uint32_t kBlack = 0xFF000000u;
// The number is also written out in the awaited line "frame 10 waits", in the capture range 9-11
// and in the frames the tests read; change them together.
constexpr int kSwapFrame = 10;

enum class Replace { Rename, RewriteInPlace, Garbage };

struct Frame {
    std::uint32_t color = 0; // away from the bar
    int bar = 0;             // the black bar's length along the top: the probe's frame count
};

// The frame's colour and bar, read from its capture.
std::optional<Frame> ReadFrame(const std::string& folder, int frame) {
    const auto picture = platform::DecodeImageFile(platform::FromUtf8(folder + "f-" + std::to_string(frame) + ".png"));
    if (!picture) return std::nullopt;
    // The probe paints 160 x 120 with the bar in rows 0 to 9, so (80, 60) is the centre, clear of
    // the bar, and row 5 lies within it. The bar is the run of black pixels from the left edge:
    // columns 0 to 8 black give 9.
    Frame read{picture->GetPixel(80, 60), 0};
    while (read.bar < picture->GetWidth() && picture->GetPixel(read.bar, 5) == kBlack) ++read.bar;
    return read;
}

void PutInPlace(const std::string& source, const std::string& target, Replace how) {
    switch (how) {
    case Replace::Rename: // as a build that writes a new file and renames it
        // The copy goes to a second name first, so the library's own name passes from the complete
        // old file to the complete new one in a single step.
        std::filesystem::copy_file(source, target + ".new", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(target + ".new", target);
        break;
    case Replace::RewriteInPlace: { // as a linker that writes over the old file
        const std::string bytes = headless::ReadFile(source);
        // Truncating keeps the same file under the name, unlike the rename.
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        // The flush after the first half lets a reader meet a file that is only partly written.
        // The second write takes the size minus that half, so an odd size loses nothing: 7 bytes
        // go out as 3 and 4.
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
        file.flush();
        file.write(bytes.data() + bytes.size() / 2, static_cast<std::streamsize>(bytes.size() - bytes.size() / 2));
        break;
    }
    case Replace::Garbage:
        headless::WriteFile(target, "this is no library\n");
        break;
    }
}

struct SwapRun {
    std::string folder;
    // Empty when the host could not be started; comparing it with 0 then fails the test.
    std::optional<int> exitCode;
    std::string output; // standard output
    std::string errors; // standard error
};

// Runs the host on `first` for 15 frames; before frame 10 it waits, and `second` replaces the library.
// `changes`: more of the host's environment.
SwapRun RunWithSwap(const std::string& name, const std::string& first, const std::string& second, Replace how,
                    e2e::Environment changes = {}) {
    SwapRun run{headless::FreshFolder("reload-" + name), {}, {}, {}};
    const std::string library = run.folder + "libprobe.so";
    // The host runs a copy, so the replacement leaves the built probe libraries untouched for the
    // other tests.
    std::filesystem::copy_file(first, library);
    // Merging keeps entries that `changes` already holds, so a caller's value wins over these. The
    // captures cover the last frame before the swap and the first two after it.
    changes.merge(e2e::Environment{{"DISPLAY", std::nullopt},
                                   {"ZUMVO_HEADLESS", "1"},
                                   {"ZUMVO_FIXED_STEP", "0.02"},
                                   {"ZUMVO_FRAMES", "15"},
                                   {"ZUMVO_RELOAD_AT_FRAME", std::to_string(kSwapFrame)},
                                   {"ZUMVO_CAPTURE", run.folder + "f-%d.png"},
                                   {"ZUMVO_CAPTURE_FRAMES", "9-11"}});
    // With `sh -c` the arguments count from $0: the host, the library, the file for standard
    // error. `exec` puts the host in the shell's place, so the exit code is the host's own, and
    // the redirection keeps its errors apart from its output.
    auto host = e2e::Process::Start(
        {"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>\"$2\"", ZUMVO_RUN_BINARY, library, run.folder + "errors.txt"},
        changes);
    if (!host) return run;
    // The library is replaced only once the host says it is waiting, so frames up to 9 come from
    // `first`. If the line never comes, nothing is replaced and the run is still waited for.
    if (host->WaitForLine("zumvo-run: frame 10 waits for a new libprobe.so", kLimit)) PutInPlace(second, library, how);
    run.exitCode = host->Wait(kLimit);
    run.output = host->Output();
    // Read after the host has ended, when nothing more is added to the file.
    run.errors = headless::ReadFile(run.folder + "errors.txt");
    return run;
}

class ReloadHeadless : public testing::TestWithParam<Replace> {};

TEST_P(ReloadHeadless, TheNewBuildDrawsTheNextFrameWithTheCountKeptAndTheOldCodeUnloaded) {
    const SwapRun run =
        RunWithSwap(GetParam() == Replace::Rename ? "rename" : "rewrite", PROBE_RED, PROBE_BLUE, GetParam());
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    EXPECT_EQ(run.errors, "");
    // The state was saved after nine updates, so the new code loads 9 and its first update makes
    // it 10. A lost count would show as a bar of 1 in frame 10.
    EXPECT_NE(run.output.find("probe 40 40 200 load at 9\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the state kept; the old code is unloaded"), std::string::npos) << run.output;
    const auto before = ReadFrame(run.folder, 9);
    const auto after = ReadFrame(run.folder, 10);
    const auto later = ReadFrame(run.folder, 11);
    ASSERT_TRUE(before && after && later);
    EXPECT_EQ(before->color, kRed);
    EXPECT_EQ(before->bar, 9);
    EXPECT_EQ(after->color, kBlue);
    EXPECT_EQ(after->bar, 10);
    EXPECT_EQ(later->color, kBlue);
    EXPECT_EQ(later->bar, 11);
}

// Garbage has a test of its own below, as this one expects the second build to draw.
INSTANTIATE_TEST_SUITE_P(Replaced, ReloadHeadless, testing::Values(Replace::Rename, Replace::RewriteInPlace),
                         [](const testing::TestParamInfo<Replace>& replaced) {
                             return replaced.param == Replace::Rename ? "ByRename" : "InPlace";
                         });

TEST(ReloadHeadlessFailures, ABrokenLibraryLeavesTheOldCodeDrawingWithOneLineOnStandardError) {
    const SwapRun run = RunWithSwap("broken", PROBE_RED, PROBE_RED, Replace::Garbage);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    // Exactly one line: the failure must not be reported again in the frames that follow while the
    // broken file stays in place.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("zumvo-run: libprobe.so: the new build does not load (not a shared library)"),
              std::string::npos)
        << run.errors;
    const auto after = ReadFrame(run.folder, 10);
    const auto later = ReadFrame(run.folder, 11);
    ASSERT_TRUE(after && later);
    EXPECT_EQ(after->color, kRed);
    EXPECT_EQ(after->bar, 10);
    EXPECT_EQ(later->bar, 11);
}

TEST(ReloadHeadlessFailures, AStateTheNewCodeRejectsStartsItAgainFromGameBegin) {
    const SwapRun run = RunWithSwap("picky", PROBE_RED, PROBE_PICKY, Replace::Rename);
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    // GameLoad returns before it reads the count, so both lines say 0. GameBegin follows, and the
    // first update makes the bar 1 in frame 10.
    EXPECT_NE(run.output.find("probe 40 160 40 rejects the state at 0\nprobe 40 160 40 begin at 0\n"),
              std::string::npos)
        << run.output;
    const auto after = ReadFrame(run.folder, 10);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->color, 0xFF28A028u);
    EXPECT_EQ(after->bar, 1);
}

TEST(ReloadHeadlessFailures, ATimerTheOldGameLeftBehindNoLongerCallsIntoItAndOneLineSaysSo) {
    // The probe leaks the timer on purpose; the leak checker would only report that.
    const SwapRun run = RunWithSwap("leaky", PROBE_LEAKY, PROBE_BLUE, Replace::Rename,
                                    {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    // The whole of standard error is compared, so any further message, such as a sanitizer's
    // report, fails the test too.
    EXPECT_EQ(run.errors, "zumvo-run: libprobe.so: the old game did not delete everything it made (Timer); 1 "
                          "listener(s) in the old code removed\n");
    EXPECT_NE(run.output.find("the state kept; the old code is unloaded"), std::string::npos) << run.output;
    const auto later = ReadFrame(run.folder, 11);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->color, kBlue);
    EXPECT_EQ(later->bar, 11);
}

#ifdef EXAMPLE_LIBRARY
TEST(ReloadHeadlessExample, TheSameSourceAsAProgramAndThroughTheHostDrawsTheSameFrames) {
    const std::string folder = headless::FreshFolder("reload-example");
    // A fixed step gives both runs the same time in each frame, which makes their last pictures
    // comparable. The names stand without their ZUMVO_ prefix here.
    const std::map<std::string, std::string> settings{
        {"FIXED_STEP", "0.016667"}, {"FRAMES", "120"}, {"CAPTURE_FRAMES", "120"}};
    auto asProgram = settings;
    asProgram["CAPTURE"] = folder + "program-%d.png";
    auto hosted = settings;
    hosted["CAPTURE"] = folder + "hosted-%d.png";
    EXPECT_EQ(headless::RunHeadless({EXAMPLE_PROGRAM}, asProgram).exitCode, 0);
    EXPECT_EQ(headless::RunHeadless({ZUMVO_RUN_BINARY, EXAMPLE_LIBRARY}, hosted).exitCode, 0);
    const std::string program = headless::ReadFile(folder + "program-120.png");
    // Two empty strings would compare equal below, so the picture must be there first.
    EXPECT_FALSE(program.empty());
    // A plain comparison keeps the bytes of the PNG files out of the failure message.
    EXPECT_TRUE(program == headless::ReadFile(folder + "hosted-120.png"));
}
#endif

TEST(ReloadHeadlessFailures, AFileThatIsNoGameLibraryEndsTheHostBeforeAnyWindowWithItsCause) {
    const std::string folder = headless::FreshFolder("reload-none");
    headless::WriteFile(folder + "libnone.so", "nothing\n");
    const auto run = headless::RunHeadless({ZUMVO_RUN_BINARY, folder + "libnone.so"}, {{"FRAMES", "3"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.HasLine("zumvo-run: " + folder + "libnone.so: not a shared library")) << run.output;
    // The library is a good one here, so the setting alone stops the host, with code 2 instead of
    // the 1 for a library that does not load.
    const auto unsetting = headless::RunHeadless({ZUMVO_RUN_BINARY, PROBE_RED}, {{"RELOAD_AT_FRAME", "0"}});
    EXPECT_EQ(unsetting.exitCode, 2);
    EXPECT_TRUE(unsetting.HasLine("ZUMVO_RELOAD_AT_FRAME=0: expected a frame number from 1, such as 120"))
        << unsetting.output;
}
} // namespace
