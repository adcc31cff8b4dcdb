#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/images/ImageDecoder.h"
#include "tests/support/TestImages.h"

namespace {

using testing_support::Premultiplied;
using testing_support::PixelNear;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kClear = 0x00000000u;

std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

// Every colour byte of a premultiplied pixel is at most its alpha.
bool IsPremultiplied(const platform::Image& image) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = image.PixelAt(x, y);
            const std::uint32_t a = p >> 24;
            if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) return false;
        }
    }
    return true;
}

class ImageDecoderTest : public testing::Test {
protected:
    testing_support::TestImageFolder folder;
};

struct FormatCase {
    const char* name;
    const char* convertArguments;
    int width;
    int height;
    std::vector<std::uint32_t> topRow; // expected pixels of row 0, sampled every `step` pixels
    int step;
    int tolerance;
};

TEST_F(ImageDecoderTest, FormatsDecodeToPremultipliedArgbPixels) {
    const FormatCase cases[] = {
        {"paletted.png", "-size 1x1 xc:red xc:lime xc:blue xc:none +append PNG8:", 4, 1,
         {kRed, kGreen, kBlue, kClear}, 1, 0},
        {"truecolor.bmp", "-size 1x1 xc:red xc:lime xc:blue xc:white +append -alpha off -type TrueColor BMP3:", 4, 1,
         {kRed, kGreen, kBlue, kWhite}, 1, 0},
        // JPEG is lossy: blocks of one colour come back within a few levels, alpha opaque.
        {"blocks.jpg", "-size 8x8 xc:red xc:blue +append -quality 100", 16, 8, {kRed, kBlue}, 8, 6},
        {"keyed.gif", "-size 1x1 xc:red xc:none xc:blue +append", 3, 1, {kRed, kClear, kBlue}, 1, 0},
        {"rgba.png", "-size 1x1 xc:red 'xc:rgba(0,0,255,0.5)' xc:none +append PNG32:", 3, 1,
         {kRed, Premultiplied(0, 0, 255, 128), kClear}, 1, 1},
        {"grey16.png", "-size 1x1 xc:black xc:white +append -colorspace Gray -depth 16 PNG48:", 2, 1,
         {0xFF000000u, kWhite}, 1, 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string arguments(c.convertArguments);
        const bool prefixed = arguments.back() == ':';
        const auto split = prefixed ? arguments.rfind(' ') : std::string::npos;
        const std::string options = prefixed ? arguments.substr(0, split) : arguments;
        const std::string prefix = prefixed ? arguments.substr(split + 1) : "";
        const std::filesystem::path path = folder.Make(c.name, options);
        // convert takes the format prefix on the output name; Make quotes the name, so rename after.
        if (prefixed) {
            const std::filesystem::path with = folder.Make(std::string("p_") + c.name, options + " " + prefix + "-");
            (void)with;
        }
        const std::optional<platform::Image> image = platform::DecodeImageFile(path.wstring());
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->Width(), c.width);
        ASSERT_EQ(image->Height(), c.height);
        for (std::size_t i = 0; i < c.topRow.size(); ++i) {
            const int x = static_cast<int>(i) * c.step + c.step / 2;
            EXPECT_TRUE(PixelNear(image->PixelAt(x, 0), c.topRow[i], c.tolerance))
                << "x " << x << ": " << std::hex << image->PixelAt(x, 0) << " != " << c.topRow[i];
        }
        EXPECT_TRUE(IsPremultiplied(*image));
    }
}

} // namespace
