// zumvo-compare as a user runs it: two PNG files in, an exit code and one line out, a difference picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageDecoder.h"
#include "engine/platform/images/PngEncoder.h"
#include "tests/e2e/Process.h"
#include "tests/support/TestImages.h"

namespace {

// `code` stays empty when the process could not be started, so it then equals no expected exit
// code and the test fails.
struct Outcome {
    std::optional<int> code;
    std::string output;
};

// With `withErrors`, standard error joins the output.
Outcome Compare(std::vector<std::string> arguments, bool withErrors = false) {
    arguments.insert(arguments.begin(), COMPARE_BINARY);
    // The shell takes the argument after the script as $0 and the rest as "$@", so paths with
    // spaces arrive whole. `exec` replaces the shell with the tool, which makes the exit code the
    // tool's own.
    if (withErrors) arguments.insert(arguments.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"});
    auto process = e2e::Process::Start(arguments);
    if (!process) return {};
    Outcome outcome;
    outcome.code = process->Wait(std::chrono::seconds(20));
    outcome.output = process->Output();
    return outcome;
}

// Stream buffer iterators skip no whitespace and binary mode translates nothing, so two results
// can be compared byte for byte. A file that cannot be opened reads as an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture for each test, so pictures written by one test go through a
// folder object that no other test uses.
class CompareTool : public ::testing::Test {
protected:
    // A 20 x 10 grey picture, with `changed` pixels (x, y, 0xAARRGGBB) set.
    std::string Picture(const std::string& name, std::vector<std::tuple<int, int, std::uint32_t>> changed = {},
                        int width = 20) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * 10), 0xFF808080);
        // Rows follow one another: at width 20, pixel (3, 2) is index 2 * 20 + 3 = 43. Nothing
        // checks the coordinates, so they must lie inside the picture.
        for (const auto& [x, y, pixel] : changed) pixels[static_cast<std::size_t>(y * width + x)] = pixel;
        const std::string path = (folder.Path() / name).string();
        // The last argument is the length of a row in bytes, four per pixel: 80 at width 20.
        EXPECT_TRUE(platform::WritePngFile(path, pixels.data(), width, 10, width * 4));
        return path;
    }
    testing_support::TestImageFolder folder;
};

// Pixel (3, 2) differs by 5 in blue (0x85 - 0x80) and (17, 8) by 10 in red (0x8A - 0x80).
// Tolerance 0 counts both, 5 counts only the second because a difference must exceed the
// tolerance, and 10 counts none. Right and bottom lie one past the last differing pixel, 17 + 1 =
// 18 and 8 + 1 = 9. The largest difference is reported whatever the tolerance.
TEST_F(CompareTool, ExitsZeroWhenNoChannelDiffersBeyondTheToleranceAndOneOtherwise) {
    const std::string expected = Picture("expected.png");
    const std::string actual = Picture("actual.png", {{3, 2, 0xFF808085}, {17, 8, 0xFF8A8080}});
    const struct {
        std::vector<std::string> options;
        int code;
        std::string line;
    } cases[] = {
        {{},
         1,
         "2 of 20 x 10 pixels differ by more than 0, within left 3, top 2, right 18, bottom 9; largest "
         "channel difference 10\n"},
        {{"--tolerance", "5"},
         1,
         "1 of 20 x 10 pixels differ by more than 5, within left 17, top 8, right 18, "
         "bottom 9; largest channel difference 10\n"},
        {{"--tolerance", "10"}, 0, "0 of 20 x 10 pixels differ by more than 10; largest channel difference 10\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{expected, actual};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = Compare(arguments);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.output, c.line);
    }
    // Equal pixels in a second file pass even at the default tolerance, since 0 is not more than
    // 0.
    const Outcome same = Compare({expected, Picture("copy.png")});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.output, "0 of 20 x 10 pixels differ by more than 0; largest channel difference 0\n");
}

// Only (5, 5) differs, by 0x80 = 128 in each colour channel, well over the tolerance of 1. The
// written file is decoded again, and that pixel must be opaque red while its left neighbour must
// not be.
TEST_F(CompareTool, WritesTheDifferencePicture) {
    const std::string diff = (folder.Path() / "diff.png").string();
    const Outcome outcome =
        Compare({Picture("a.png"), Picture("b.png", {{5, 5, 0xFF000000}}), "--diff", diff, "--tolerance", "1"});
    EXPECT_EQ(outcome.code, 1);
    const auto picture = platform::DecodeImageFile(platform::FromUtf8(diff));
    // An assertion, because the checks below dereference the picture.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPixel(5, 5), 0xFFFF0000u);
    EXPECT_NE(picture->GetPixel(4, 5), 0xFFFF0000u);
}

TEST_F(CompareTool, PicturesOfDifferentSizesDiffer) {
    const Outcome outcome = Compare({Picture("narrow.png"), Picture("wide.png", {}, 21)});
    EXPECT_EQ(outcome.code, 1);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // accepts whatever the tool prints after the line.
    EXPECT_EQ(outcome.output.rfind("sizes differ: expected 20 x 10, actual 21 x 10\n", 0), 0u) << outcome.output;
}

// Exit code 2 means that no comparison was delivered, which a script can tell from 1, pictures
// that differ.
TEST_F(CompareTool, UnreadablePicturesAndWrongArgumentsExitTwo) {
    const std::string good = Picture("good.png");
    const std::string text = (folder.Path() / "text.png").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool runs.
    std::ofstream(text) << "not a picture";
    // The tolerances -1 and 256 lie just outside 0 to 255, the range by which two 8-bit channels
    // can differ. The last case has two good pictures and fails only because the folder for the
    // difference picture does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {good, (folder.Path() / "missing.png").string()},
        {text, good},
        {good},
        {good, good, good},
        {good, good, "--tolerance"},
        {good, good, "--tolerance", "-1"},
        {good, good, "--tolerance", "256"},
        {good, good, "--colour"},
        {good, good, "--diff", (folder.Path() / "no" / "such" / "folder.png").string()},
    };
    for (const auto& arguments : cases) {
        const Outcome outcome = Compare(arguments);
        EXPECT_EQ(outcome.code, 2) << arguments.size() << " " << arguments.back();
    }
}

// The difference picture never replaces a picture compared, whatever name leads to it; and a FIFO
// or an SVG given as a picture is refused with its line, never waited on or decoded.
TEST_F(CompareTool, NeverWritesOverAnInputNorReadsWhatIsNotAPicture) {
    const std::string expected = Picture("expected.png");
    const std::string actual = Picture("actual.png", {{1, 1, 0xFF000000}});
    // The link has another path than its target, so comparing path names alone would not reveal
    // that both lead to one file.
    std::filesystem::create_symlink(expected, folder.Path() / "alias.png");
    const std::string fifo = (folder.Path() / "fifo.png").string();
    // Without the FIFO its two cases would only test a missing file, so the test stops here if it
    // cannot be made.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string svg = (folder.Path() / "level.png").string();
    // The name ends in .png, so only the content shows that this is an SVG.
    std::ofstream(svg) << "<svg width=\"30\" height=\"30\"><rect width=\"30\" height=\"30\"/></svg>";
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{expected, actual, "--diff", expected},
         "[zumvo] " + expected + ": is one of the pictures compared; the difference picture is not written over it"},
        {{expected, actual, "--diff", actual},
         "[zumvo] " + actual + ": is one of the pictures compared; the difference picture is not written over it"},
        {{expected, actual, "--diff", (folder.Path() / "alias.png").string()},
         "[zumvo] " + (folder.Path() / "alias.png").string() +
             ": is one of the pictures compared; the difference picture is not written over it"},
        {{expected, actual, "--diff", fifo}, "[zumvo] " + fifo + ": not a regular file (a FIFO), so not written"},
        {{fifo, actual}, "[zumvo] " + fifo + ": not a regular file (a FIFO)"},
        {{svg, actual},
         "[zumvo] " + svg +
             ": an SVG picture, a format that is not read because its size cannot be checked before decoding"},
    };
    // Taken before the first run and compared after the last. Two cases aim the difference picture
    // at this file, one directly and one through the link.
    const std::string before = FileBytes(expected);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = Compare(c.arguments, true);
        EXPECT_EQ(outcome.code, 2) << outcome.output;
        // The added line break makes the message end there; otherwise the FIFO line for an input
        // would also match the longer one that ends in "so not written".
        EXPECT_NE(outcome.output.find(c.line + "\n"), std::string::npos) << outcome.output;
    }
    EXPECT_EQ(FileBytes(expected), before);
}

} // namespace
