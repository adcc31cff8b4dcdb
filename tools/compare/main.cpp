// zumvo-compare: compares a captured frame with its reference picture.
//   zumvo-compare <expected.png> <actual.png> [--tolerance N] [--diff out.png]
// Exit code 0 when no channel of any pixel differs by more than N (default 0) and the sizes match,
// 1 otherwise, 2 when a picture cannot be read, the difference picture cannot be written (or would
// be written over one of the two pictures) or the arguments are wrong. Standard output says how many pixels differ and
// where.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileGuard.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageComparison.h"
#include "engine/platform/images/ImageDecoder.h"
#include "engine/platform/images/PngEncoder.h"

namespace {

constexpr int kMatch = 0;
constexpr int kDiffer = 1;
constexpr int kTrouble = 2;

struct Arguments {
    std::string expected;
    std::string actual;
    int tolerance = 0;
    std::string diff;
};

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "zumvo-compare: %s\nusage: zumvo-compare <expected.png> <actual.png> [--tolerance N] "
                 "[--diff out.png]\n",
                 problem);
    return kTrouble;
}

std::optional<int> ParseTolerance(const std::string& text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const int value = std::atoi(text.c_str());
    if (value > 255) return std::nullopt;
    return value;
}

// Fills `out`; returns a description of what is wrong, or null.
const char* Parse(int argc, char** argv, Arguments& out) {
    std::vector<std::string> pictures;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--tolerance" || argument == "--diff") {
            if (i + 1 >= argc) return "an option is missing its value";
            const std::string value = argv[++i];
            if (argument == "--diff") {
                out.diff = value;
                continue;
            }
            const auto tolerance = ParseTolerance(value);
            if (!tolerance) return "the tolerance must be a whole number from 0 to 255";
            out.tolerance = *tolerance;
        } else if (argument.starts_with("--")) {
            return "unknown option";
        } else {
            pictures.push_back(argument);
        }
    }
    if (pictures.size() != 2) return "expected two pictures";
    out.expected = pictures[0];
    out.actual = pictures[1];
    return nullptr;
}

std::optional<platform::Image> Read(const std::string& path) {
    auto image = platform::DecodeImageFile(platform::FromUtf8(path));
    if (!image) std::fprintf(stderr, "zumvo-compare: cannot read the picture %s\n", path.c_str());
    return image;
}

void Report(const platform::ImageComparison& result, const platform::Image& expected, const platform::Image& actual,
            int tolerance) {
    if (!result.IsSameSize()) {
        std::printf("sizes differ: expected %d x %d, actual %d x %d\n", expected.GetWidth(), expected.GetHeight(),
                    actual.GetWidth(), actual.GetHeight());
    }
    std::printf("%lld of %d x %d pixels differ by more than %d", result.GetDifferingPixels(), result.GetWidth(),
                result.GetHeight(), tolerance);
    if (result.GetDifferingPixels() > 0) {
        std::printf(", within left %d, top %d, right %d, bottom %d", result.GetLeft(), result.GetTop(),
                    result.GetRight(), result.GetBottom());
    }
    std::printf("; largest channel difference %d\n", result.GetLargestDifference());
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (const char* problem = Parse(argc, argv, arguments)) return Usage(problem);
    const auto expected = Read(arguments.expected);
    const auto actual = Read(arguments.actual);
    if (!expected || !actual) return kTrouble;
    // The pictures are read whole before anything is written, yet a difference written over one of them
    // would lose a reference for good.
    if (!arguments.diff.empty() && (platform::FileGuard::IsSameFile(arguments.diff, arguments.expected) ||
                                    platform::FileGuard::IsSameFile(arguments.diff, arguments.actual))) {
        platform::WriteNotice(platform::FileGuard::Describe(
            arguments.diff, "is one of the pictures compared; the difference picture is not written over it"));
        return kTrouble;
    }

    const auto result = platform::ImageComparison::Compare(*expected, *actual, arguments.tolerance);
    Report(result, *expected, *actual, arguments.tolerance);
    if (!arguments.diff.empty()) {
        const platform::Image& picture = result.GetDifferencePicture();
        std::string problem;
        if (!platform::WritePngFile(arguments.diff, picture.GetPixels(), picture.GetWidth(), picture.GetHeight(),
                                    picture.GetStride(), problem)) {
            platform::WriteNotice(platform::FileGuard::Describe(arguments.diff, problem));
            std::fprintf(stderr, "zumvo-compare: cannot write the difference picture %s\n", arguments.diff.c_str());
            return kTrouble;
        }
    }
    return result.Matches() ? kMatch : kDiffer;
}
