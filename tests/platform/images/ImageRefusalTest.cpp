// What the picture decoder refuses before any decoder runs: sizes beyond the limits in every format it
// reads, formats whose size no header states, image data that runs on, JPEGs of too many scans, and
// files that are not files. Each refusal is one line naming the file and the cause.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/images/ImageDecoder.h"
#include "engine/platform/images/ImageHeader.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestImages.h"
#include "tests/support/TestPng.h"

namespace {

using platform::ImageHeader;
using testing_support::PixelNear;

constexpr std::uint32_t kRed = 0xFFFF0000u;

using testing_support::Bytes;
using testing_support::Join;
using testing_support::Text;
using testing_support::Zeros;

std::vector<std::byte> Le16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
std::vector<std::byte> Be16(int v) { return Bytes({(v >> 8) & 0xFF, v & 0xFF}); }
std::vector<std::byte> Be32(int v) { return Join({Be16(v >> 16), Be16(v & 0xFFFF)}); }

std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Text(chars);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The headers of each format read here, claiming a size, with nothing decodable after them.
std::vector<std::byte> JpegClaiming(int w, int h) {
    return Join({Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8}), Be16(h), Be16(w), Bytes({3}), Zeros(9)});
}
std::vector<std::byte> GifClaiming(int w, int h) {
    return Join(
        {Text("GIF89a"), Le16(w), Le16(h), Bytes({0, 0, 0}), Bytes({0x2C}), Zeros(4), Le16(1), Le16(1), Bytes({0})});
}
std::vector<std::byte> BmpClaiming(int w, int h) {
    return Join({Text("BM"), Zeros(12), Bytes({40, 0, 0, 0}), Le16(w), Le16(0), Le16(h), Le16(0), Zeros(16)});
}
std::vector<std::byte> WebPClaiming(int w, int h) {
    return Join({Text("RIFF"), Zeros(4), Text("WEBPVP8X"), Zeros(8), Le16(w - 1), Bytes({0}), Le16(h - 1), Bytes({0})});
}
std::vector<std::byte> QoiClaiming(int w, int h) { return Join({Text("qoif"), Be32(w), Be32(h), Bytes({4, 0})}); }
std::vector<std::byte> PcxClaiming(int w, int h) {
    return Join({Bytes({0x0A, 5, 1, 8}), Le16(0), Le16(0), Le16(w - 1), Le16(h - 1), Zeros(116)});
}
std::vector<std::byte> TgaClaiming(int w, int h) {
    return Join({Bytes({0, 0, 2}), Zeros(9), Le16(w), Le16(h), Bytes({32, 8})});
}

// A 2 x 2 red QOI: one pixel, then a run of three.
std::vector<std::byte> RedQoi() {
    return Join({QoiClaiming(2, 2), Bytes({0xFF, 255, 0, 0, 255, 0xC2}), Zeros(7), Bytes({1})});
}

// A 1 x 1 red GIF; `stray` bytes come before its image descriptor.
std::vector<std::byte> RedGif(const std::vector<std::byte>& stray) {
    return Join({Text("GIF89a"), Le16(1), Le16(1), Bytes({0x80, 0, 0, 255, 0, 0, 0, 0, 0}), stray,
                 Bytes({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B})});
}

std::string Refusal(const std::filesystem::path& path, const std::string& cause) {
    return "[zumvo] " + path.string() + ": " + cause + "\n";
}

std::string Oversized(long long w, long long h) {
    return "[zumvo] Image of " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels refused: the most is 16384 on a side and 67108864 pixels in all\n";
}

class ImageRefusalTest : public testing::Test {
protected:
    // The picture at `name`, decoded, with what went to standard error meanwhile.
    std::optional<platform::Image> Decode(const std::filesystem::path& path, std::string& errors) {
        testing::internal::CaptureStderr();
        auto image = platform::DecodeImageFile(path.wstring());
        errors = testing::internal::GetCapturedStderr();
        return image;
    }
    std::filesystem::path Put(const std::string& name, const std::vector<std::byte>& bytes) {
        const auto path = folder.Path() / name;
        WriteBytes(path, bytes);
        return path;
    }
    testing_support::TestImageFolder folder;
};

// For every format the engine decodes, a small picture decodes and a header claiming 40000 x 40000
// is refused from the header alone: the one line names the claimed size, which only the header states
// (a file of a few dozen bytes, so no decoder could have allocated for it).
TEST_F(ImageRefusalTest, EveryAcceptedFormatIsSizedBeforeItsDecoderRuns) {
    const struct {
        const char* format;
        std::filesystem::path small;
        std::vector<std::byte> oversized;
        const char* extension;
    } cases[] = {
        {"PNG", folder.Make("red.png", "-size 2x2 xc:red", "PNG32"), testing_support::ClaimingPng(40000, 40000), "png"},
        {"JPEG", folder.Make("red.jpg", "-size 2x2 xc:red -quality 100"), JpegClaiming(40000, 40000), "jpg"},
        {"GIF", folder.Make("red.gif", "-size 2x2 xc:red"), GifClaiming(40000, 40000), "gif"},
        {"BMP", folder.Make("red.bmp", "-size 2x2 xc:red", "BMP3"), BmpClaiming(40000, 40000), "bmp"},
        {"WebP", folder.Make("red.webp", "-size 2x2 xc:red -define webp:lossless=true"), WebPClaiming(40000, 40000),
         "webp"},
        {"QOI", Put("red.qoi", RedQoi()), QoiClaiming(40000, 40000), "qoi"},
        {"PCX", folder.Make("red.pcx", "-size 2x2 xc:red"), PcxClaiming(40000, 40000), "pcx"},
        {"PNM", folder.Make("red.ppm", "-size 2x2 xc:red -depth 8"), Text("P6 40000 40000 255\n"), "ppm"},
        {"TGA", folder.Make("red.tga", "-size 2x2 xc:red"), TgaClaiming(40000, 40000), "tga"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::string errors;
        const auto small = Decode(c.small, errors);
        ASSERT_TRUE(small.has_value()) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(small->GetWidth(), 2);
        EXPECT_TRUE(PixelNear(small->GetPixel(1, 1), kRed, 8)) << std::hex << small->GetPixel(1, 1);

        ASSERT_LT(c.oversized.size(), 200u);
        EXPECT_FALSE(Decode(Put(std::string("huge.") + c.extension, c.oversized), errors).has_value());
        EXPECT_EQ(errors, Oversized(40000, 40000));
    }
}

// Formats the engine cannot size from a header are refused by name, whatever the file is called (an
// SVG called level.png is still an SVG), and never handed to a decoder.
TEST_F(ImageRefusalTest, FormatsWithoutASizedHeaderAreRefusedByName) {
    const std::string svg = "<svg width=\"30\" height=\"30\"><rect width=\"30\" height=\"30\"/></svg>";
    const struct {
        std::filesystem::path path;
        const char* format;
    } cases[] = {
        {Put("level.png", Text(svg)), "an SVG"},
        {Put("xml.jpg", Text("<?xml version=\"1.0\"?>\n" + svg)), "an SVG"},
        {folder.Make("icon.png", "-size 16x16 xc:red", "ICO"), "an ICO"},
        {folder.Make("scan.png", "-size 4x4 xc:red", "TIFF"), "a TIFF"},
        {Put("pixmap.png", Text("/* XPM */\nstatic char *p[] = {\"2 2 1 1\", \"a c #FF0000\", \"aa\", \"aa\"};\n")),
         "an XPM"},
        {Put("layers.png", Join({Text("gimp xcf v011"), Bytes({0}), Be32(30000), Be32(30000), Zeros(60)})), "an XCF"},
        {Put("amiga.png",
             Join({Text("FORM"), Be32(40), Text("ILBMBMHD"), Be32(20), Be16(30000), Be16(30000), Zeros(16)})),
         "an LBM"},
        {Put("thumb.png", Text("P7 332\n#END_OF_COMMENTS\n30000 30000 255\n")), "an XV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        std::string errors;
        EXPECT_FALSE(Decode(c.path, errors).has_value());
        EXPECT_EQ(errors, Refusal(c.path, std::string(c.format) +
                                              " picture, a format that is not read because its size cannot be "
                                              "checked before decoding"));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::DecodeImageMemory(ReadBytes(c.path)).has_value());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("picture data: " + std::string(c.format)),
                  std::string::npos);
    }
    std::string errors;
    const auto text = Put("notes.png", Text("not a picture at all"));
    EXPECT_FALSE(Decode(text, errors).has_value());
    EXPECT_EQ(errors, Refusal(text, "not a picture in a format the engine reads (PNG, JPEG, GIF, BMP, WebP, QOI, PCX, "
                                    "PNM or TGA)"));
}

// A PNG's image data may inflate to what its header's rows need and a little more, never on and on.
TEST_F(ImageRefusalTest, PngImageDataBeyondTheHeadersSizeIsRefusedUndecoded) {
    std::string errors;
    const auto overlong = Put("overlong.png", testing_support::OverlongPng(100, 100, 200000));
    EXPECT_FALSE(Decode(overlong, errors).has_value());
    EXPECT_EQ(errors, Refusal(overlong, "the PNG's image data runs on past the 100 x 100 pixels its header gives"));

    const auto padded = Put("padded.png", testing_support::OverlongPng(100, 100, 10));
    EXPECT_TRUE(Decode(padded, errors).has_value()) << errors;
    // Seven interlaced passes are measured pass by pass.
    const auto interlaced = folder.Make("interlaced.png", "-size 37x23 xc:red -interlace PNG", "PNG32");
    const auto image = Decode(interlaced, errors);
    ASSERT_TRUE(image.has_value()) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(image->GetPixel(36, 22), kRed);
}

// Each scan of a progressive JPEG is a pass over the whole picture: more than the limit are refused
// from the marker count, before decoding.
TEST_F(ImageRefusalTest, AJpegOfTooManyScansIsRefusedUndecoded) {
    const auto progressive = folder.Make("progressive.jpg", "-size 64x64 xc:red -interlace JPEG -quality 90");
    std::vector<std::byte> bytes = ReadBytes(progressive);
    const long long scans = ImageHeader::Read(bytes, false).GetScans();
    ASSERT_GT(scans, 1);
    std::string errors;
    ASSERT_TRUE(Decode(progressive, errors).has_value()) << errors;

    // The last scan (a refinement) repeated until there is one scan too many; the decoder takes that.
    ASSERT_EQ(bytes.back(), std::byte{0xD9});
    std::size_t last = bytes.size() - 2;
    while (last > 0 && !(bytes[last] == std::byte{0xFF} && bytes[last + 1] == std::byte{0xDA})) --last;
    const std::vector<std::byte> scan(bytes.begin() + static_cast<std::ptrdiff_t>(last), bytes.end() - 2);
    bytes.resize(bytes.size() - 2);
    for (long long i = scans; i <= ImageHeader::kMaxScans; ++i) bytes.insert(bytes.end(), scan.begin(), scan.end());
    bytes.insert(bytes.end(), {std::byte{0xFF}, std::byte{0xD9}});
    ASSERT_EQ(ImageHeader::Read(bytes, false).GetScans(), ImageHeader::kMaxScans + 1);
    const auto many = Put("many-scans.jpg", bytes);
    EXPECT_FALSE(Decode(many, errors).has_value());
    EXPECT_EQ(errors, Refusal(many, "a JPEG of 101 scans, and the most is 100"));
}

// The decoder skips stray bytes between a GIF's blocks; so does the header reader.
TEST_F(ImageRefusalTest, AGifWithAStrayByteBeforeItsFrameDecodes) {
    for (const auto& stray : {std::vector<std::byte>{}, Bytes({0}), Bytes({0x55, 0x00})}) {
        SCOPED_TRACE(stray.size());
        std::string errors;
        const auto image = Decode(Put("stray.gif", RedGif(stray)), errors);
        ASSERT_TRUE(image.has_value()) << errors;
        EXPECT_EQ(image->GetPixel(0, 0), kRed);
    }
}

// What is not a regular file is refused at once, with its cause: a FIFO is never waited on, a device
// never read.
TEST_F(ImageRefusalTest, WhatIsNotAFileIsRefusedWithItsCause) {
    const auto fifo = folder.Path() / "fifo.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        const char* cause;
    } cases[] = {
        {fifo, "not a regular file (a FIFO)"},
        {folder.Path(), "not a regular file (a directory)"},
        {"/dev/zero", "not a regular file (a character device)"},
        {folder.Path() / "missing.png", "no such file"},
        {Put("empty.png", {}), "the file is empty"},
    };
    // A header that passes with data the decoder cannot read is said too.
    auto cut = testing_support::BlackPng(64, 64);
    cut.resize(cut.size() - 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string errors;
        EXPECT_FALSE(Decode(c.path, errors).has_value());
        EXPECT_EQ(errors, Refusal(c.path, c.cause));
    }
    std::string errors;
    const auto damaged = Put("damaged.png", cut);
    EXPECT_FALSE(Decode(damaged, errors).has_value());
    // (libpng may write a line of its own before it.)
    EXPECT_NE(errors.find("[zumvo] " + damaged.string() + ": the picture cannot be decoded: "), std::string::npos)
        << errors;
}

} // namespace
