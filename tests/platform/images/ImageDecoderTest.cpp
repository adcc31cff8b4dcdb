/*
 * Decodes pictures from files and from memory and compares their pixels with expected
 * premultiplied 0xAARRGGBB words. One table of formats drives both the file test and the memory
 * test through ExpectRow; its pictures lie in a folder shared by the process, while the other
 * tests write into the folder of their fixture. The remaining tests cover file names, input that
 * can't be decoded, the size limits with their line on stderr, and scaling to a target size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageDecoder.h"
#include "tests/support/TestImages.h"
#include "tests/support/TestPng.h"

namespace {

using testing_support::PixelNear;
using testing_support::Premultiplied;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
// With premultiplied colour a fully transparent pixel has no colour left, so it is zero
// throughout.
constexpr std::uint32_t kClear = 0x00000000u;

// A file that can't be opened gives an empty vector, not an error.
std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

// Every colour byte of a premultiplied pixel is at most its alpha.
bool IsPremultiplied(const platform::Image& image) {
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const std::uint32_t p = image.GetPixel(x, y);
            const std::uint32_t a = p >> 24;
            // A colour above its alpha can't come from premultiplying, so one such pixel settles
            // the answer.
            if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) return false;
        }
    }
    return true;
}

// One picture to make and what it must decode to: the name, arguments and format go to
// TestImageFolder::Make, the rest is checked by ExpectRow.
struct FormatCase {
    const char* name;
    const char* arguments;
    const char* format;
    int width;
    int height;
    std::vector<std::uint32_t> row; // expected pixels along row 0, one per `step` pixels, taken mid-step
    int step;
    // Largest difference allowed when a pixel is compared: 0 for exact formats, 1 where half
    // transparency is rounded, 6 for the lossy JPEG.
    int tolerance;
};

// The table is built on the first call and lives until the process ends, so the reference stays
// good.
const std::vector<FormatCase>& FormatCases() {
    static const std::vector<FormatCase> cases = {
        {"paletted.png",
         "-size 1x1 xc:red xc:lime xc:blue xc:none +append",
         "PNG8",
         4,
         1,
         {kRed, kGreen, kBlue, kClear},
         1,
         0},
        {"truecolor.bmp",
         "-size 1x1 xc:red xc:lime xc:blue xc:white +append -alpha off -type TrueColor",
         "BMP3",
         4,
         1,
         {kRed, kGreen, kBlue, kWhite},
         1,
         0},
        // JPEG is lossy: blocks of one colour come back within a few levels, and opaque.
        {"blocks.jpg", "-size 8x8 xc:red xc:blue +append -quality 100", "", 16, 8, {kRed, kBlue}, 8, 6},
        {"keyed.gif", "-size 1x1 xc:red xc:none xc:blue +append", "", 3, 1, {kRed, kClear, kBlue}, 1, 0},
        // Only the first frame of an animation is read.
        {"animated.gif", "-size 2x2 xc:lime -size 2x2 xc:blue -loop 0", "", 2, 2, {kGreen}, 2, 0},
        {"rgba.png",
         "-size 1x1 xc:red 'xc:rgba(0,0,255,0.5)' xc:none +append",
         "PNG32",
         3,
         1,
         {kRed, Premultiplied(0, 0, 255, 128), kClear},
         1,
         1},
        {"alpha.tga",
         "-size 1x1 'xc:rgba(255,0,0,0.5)' xc:lime +append",
         "",
         2,
         1,
         {Premultiplied(255, 0, 0, 128), kGreen},
         1,
         1},
        {"grey16.png",
         "-size 1x1 xc:black xc:white +append -colorspace Gray -depth 16",
         "PNG48",
         2,
         1,
         {kBlack, kWhite},
         1,
         0},
    };
    return cases;
}

// A failed ASSERT leaves only this function; the calling test goes on with its next case. The size
// is checked first so that the pixel reads below stay inside the picture.
void ExpectRow(const platform::Image& image, const FormatCase& c) {
    ASSERT_EQ(image.GetWidth(), c.width);
    ASSERT_EQ(image.GetHeight(), c.height);
    for (std::size_t i = 0; i < c.row.size(); ++i) {
        // Samples the middle of a step: with step 8 that is x 4 and x 12, away from the edge
        // between two JPEG blocks, where the colours may blend. With step 1 it is every pixel of
        // the row.
        const int x = static_cast<int>(i) * c.step + c.step / 2;
        EXPECT_TRUE(PixelNear(image.GetPixel(x, 0), c.row[i], c.tolerance))
            << "x " << x << ": " << std::hex << image.GetPixel(x, 0) << " instead of " << c.row[i];
    }
    // Looks at the whole picture, not just the sampled pixels of row 0.
    EXPECT_TRUE(IsPremultiplied(image));
}

// The format pictures, made on first use and shared by the tests of one process.
const testing_support::TestImageFolder& Formats() {
    // A static is initialised once, so the lambda runs for the first caller and later ones get the
    // same folder. The unique_ptr owns it until the process exits.
    static const auto folder = [] {
        auto made = std::make_unique<testing_support::TestImageFolder>();
        for (const FormatCase& c : FormatCases()) made->Make(c.name, c.arguments, c.format);
        return made;
    }();
    return *folder;
}

class ImageDecoderTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each has its own folder object.
    testing_support::TestImageFolder folder;
};

TEST_F(ImageDecoderTest, FilesOfEachFormatDecodeToPremultipliedPixels) {
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        const auto image = platform::DecodeImageFile((Formats().Path() / c.name).wstring());
        ASSERT_TRUE(image.has_value());
        ExpectRow(*image, c);
    }
}

bool IsTarga(const FormatCase& c) { return std::string(c.name).ends_with(".tga"); }

TEST_F(ImageDecoderTest, MemoryDecodesTheSamePixelsAsTheFile) {
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        if (IsTarga(c)) continue; // TGA has no signature: only a file's extension names it
        // Reads the very files the file test decodes, so both ways are held to the same expected
        // pixels.
        const std::vector<std::byte> bytes = ReadBytes(Formats().Path() / c.name);
        const auto image = platform::DecodeImageMemory(bytes);
        ASSERT_TRUE(image.has_value());
        ExpectRow(*image, c);
    }
}

TEST_F(ImageDecoderTest, HalfTransparentRedReadsAsHalfRedOverWhite) {
    const auto image =
        platform::DecodeImageFile(folder.Make("half.png", "-size 1x1 'xc:rgba(255,0,0,0.5)'", "PNG32").wstring());
    ASSERT_TRUE(image.has_value());
    const std::uint32_t p = image->GetPixel(0, 0);
    const int alpha = static_cast<int>(p >> 24);
    // Draws the premultiplied pixel over white by adding 255 - alpha to a channel. Half red is
    // about (128, 0, 0) with alpha 128: red gives 128 + 127 = 255, green and blue 0 + 127 = 127.
    // Colour that was not premultiplied would give 382 for red.
    const auto overWhite = [&](int shift) { return static_cast<int>((p >> shift) & 0xFF) + (255 - alpha); };
    // Half of 255 is 127.5, so either neighbour is accepted.
    EXPECT_NEAR(alpha, 128, 1);
    EXPECT_NEAR(overWhite(16), 255, 1);
    EXPECT_NEAR(overWhite(8), 127, 1);
    EXPECT_NEAR(overWhite(0), 127, 1);
}

TEST_F(ImageDecoderTest, RelativeAndNonAsciiNamesOpen) {
    const std::filesystem::path path = folder.Make("bild-\u00e4\u4e2d.png", "-size 3x2 xc:blue", "PNG32");
    // The engine's names are wide text; the file system's are UTF-8 whatever the locale.
    const auto absolute = platform::DecodeImageFile(platform::FromUtf8(path.string()));
    ASSERT_TRUE(absolute.has_value());
    // The last pixel of the 3 x 2 picture.
    EXPECT_EQ(absolute->GetPixel(2, 1), kBlue);

    // The current folder belongs to the whole process. It is put back before the result is
    // checked, so a failed check can't leave later tests in the wrong place.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const auto relative = platform::DecodeImageFile(platform::FromUtf8(path.filename().string()));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(relative.has_value());
}

TEST_F(ImageDecoderTest, MissingUnreadableAndUndecodableFilesFail) {
    const std::filesystem::path png = folder.Make("good.png", "-size 8x8 xc:red", "PNG32");
    std::vector<std::byte> bytes = ReadBytes(png);
    const std::filesystem::path truncated = folder.Path() / "truncated.png";
    // 20 bytes hold the 8-byte PNG signature, the length and type of the first chunk and the
    // width; the file ends before the height.
    std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 20);
    const std::filesystem::path text = folder.Path() / "text.png";
    // The extension promises a PNG, so this fails only if the content is looked at.
    std::ofstream(text) << "not a picture";
    const std::filesystem::path empty = folder.Path() / "empty.png";
    // The temporary stream creates the file and closes it at once, with nothing in it.
    std::ofstream{empty};

    const std::wstring cases[] = {
        (folder.Path() / "missing.png").wstring(),
        folder.Path().wstring(), // a folder
        truncated.wstring(),
        text.wstring(),
        empty.wstring(),
        L"",
        png.wstring() + std::wstring(1, L'\0') + L"x", // a NUL must not cut the name short
    };
    for (const std::wstring& path : cases) EXPECT_FALSE(platform::DecodeImageFile(path).has_value());
    // The counterpart to the failures: the picture they start from does decode. It is also the
    // file that the name with the NUL would open if it were cut short.
    EXPECT_TRUE(platform::DecodeImageFile(png.wstring()).has_value());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a caller decodes it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Pictures claiming more than the limits are refused from their header, before any pixel is
// allocated, with one line naming the size; the decoder is never reached.
TEST_F(ImageDecoderTest, OversizedPicturesAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        const char* line;
    };
    // Either limit alone is enough for a refusal. 1 x 16385 is one over on a side with few pixels;
    // 16384 x 4097 has allowed sides but 67,125,248 pixels, one row of 16384 more than the limit.
    const Case cases[] = {
        {"claims.png", testing_support::ClaimingPng(40000, 40000),
         "[zumvo] Image of 40000 x 40000 pixels refused: the most is 16384 on a side and 67108864 pixels in all\n"},
        {"valid.png", testing_support::BlackPng(32000, 32000),
         "[zumvo] Image of 32000 x 32000 pixels refused: the most is 16384 on a side and 67108864 pixels in all\n"},
        {"tall.png", testing_support::ClaimingPng(1, 16385),
         "[zumvo] Image of 1 x 16385 pixels refused: the most is 16384 on a side and 67108864 pixels in all\n"},
        {"many.png", testing_support::ClaimingPng(16384, 4097),
         "[zumvo] Image of 16384 x 4097 pixels refused: the most is 16384 on a side and 67108864 pixels in all\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder.Path() / c.name;
        WriteBytes(path, c.bytes);
        // Each decode has its own capture, so the line must appear exactly once for the file and
        // once for the memory. A capture has to be read before the next one starts.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::DecodeImageFile(path.wstring()).has_value());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::DecodeImageMemory(c.bytes).has_value());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    // Small input can claim a lot: fewer than 80 bytes announce 1,600,000,000 pixels, and less
    // than 1 MiB stands for 1,024,000,000. A check on the size of the file would let both through.
    EXPECT_LT(testing_support::ClaimingPng(40000, 40000).size(), 80u);
    EXPECT_LT(testing_support::BlackPng(32000, 32000).size(), 1u << 20);
}

TEST_F(ImageDecoderTest, PicturesAtTheLimitsStillDecode) {
    const std::filesystem::path path = folder.Path() / "wide.png";
    // 16384 is the longest side allowed; two rows keep the picture at 32,768 pixels.
    WriteBytes(path, testing_support::BlackPng(16384, 2));
    testing::internal::CaptureStderr();
    const auto image = platform::DecodeImageFile(path.wstring());
    // A picture within the limits must not print the refusal line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->GetWidth(), 16384);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(image->GetPixel(16383, 1), kBlack);
}

TEST_F(ImageDecoderTest, EmptyOrUndecodableMemoryFails) {
    // The first four bytes of the PNG signature and then a zero, so it starts like a PNG but is
    // none.
    const std::byte garbage[] = {std::byte{0x89}, std::byte{'P'}, std::byte{'N'}, std::byte{'G'}, std::byte{0}};
    EXPECT_FALSE(platform::DecodeImageMemory({}).has_value());
    EXPECT_FALSE(platform::DecodeImageMemory(garbage).has_value());
}

TEST_F(ImageDecoderTest, TargetSizeScalesTheDecodedPicture) {
    const std::filesystem::path path = folder.Make("wide.png", "-size 40x20 xc:lime", "PNG32");
    struct Case {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // A side of 0 is worked out from the other one, keeping the shape of the 40 x 20 picture:
    // width 20 gives height 20 * 20 / 40 = 10, height 30 gives width 30 * 40 / 20 = 60. With both
    // given the shape is not kept, and with neither the picture keeps its own size.
    const Case cases[] = {{20, 0, 20, 10}, {0, 30, 60, 30}, {7, 9, 7, 9}, {0, 0, 40, 20}};
    for (const Case& c : cases) {
        const auto image = platform::DecodeImageFile(path.wstring(), c.width, c.height);
        ASSERT_TRUE(image.has_value()) << c.width << "x" << c.height;
        EXPECT_EQ(image->GetWidth(), c.expectedWidth);
        EXPECT_EQ(image->GetHeight(), c.expectedHeight);
        // The picture is one colour, so opposite corners must still be green after scaling; a
        // scaler that blended in something from outside the edge would show here.
        EXPECT_TRUE(PixelNear(image->GetPixel(0, 0), kGreen, 1));
        EXPECT_TRUE(PixelNear(image->GetPixel(image->GetWidth() - 1, image->GetHeight() - 1), kGreen, 1));
    }
    // A negative side is refused, not treated like 0.
    EXPECT_FALSE(platform::DecodeImageFile(path.wstring(), -1, 0).has_value());
    EXPECT_FALSE(platform::DecodeImageFile(path.wstring(), 0, -5).has_value());
    EXPECT_FALSE(platform::DecodeImageFile(path.wstring(), 1, 0).has_value()); // height truncates to 0
}

} // namespace
