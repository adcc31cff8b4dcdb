/*
 * Checks how picture dimensions are read out of raw header bytes, without decoding pixels. Small
 * builders assemble byte strings holding little more than the fields that state a size, and
 * ImageHeader::Read turns them into a kind and, where that kind is Sized, a width and height. One
 * test runs a table of such strings, another puts claimed PNG sizes through WithinLimits, and the
 * last compares the header's answer with the decoder's on generated files.
 */
#include "engine/platform/images/ImageHeader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/images/ImageDecoder.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestImages.h"
#include "tests/support/TestPng.h"

namespace {

using platform::ImageHeader;
using Kind = ImageHeader::Kind;

using testing_support::Bytes;
using testing_support::Join;
using testing_support::Text;
using testing_support::Zeros;

// A size beyond the end of the input pads with zero bytes instead of failing, so a cut has to be
// shorter than what was built.
std::vector<std::byte> Cut(std::vector<std::byte> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// A JPEG start with an APP1 segment of `appLength` bytes before a baseline frame of w x h.
std::vector<std::byte> Jpeg(int appLength, int w, int h) {
    // The segment length counts its own two bytes, so 30000 (0x75, 0x30) is followed by 29998
    // zeros, and appLength must be at least 2. The doubled 0xFF is a fill byte before the frame
    // marker, and the frame gives height before width.
    return Join({Bytes({0xFF, 0xD8, 0xFF, 0xE1, appLength >> 8, appLength & 0xFF}),
                 Zeros(static_cast<std::size_t>(appLength - 2)),
                 Bytes({0xFF, 0xFF, 0xC0, 0, 17, 8, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 3})});
}

// A GIF with a global colour table of two entries, a graphic control extension, and a first frame.
std::vector<std::byte> Gif(int screenW, int screenH, int frameW, int frameH) {
    // Sizes are little-endian. The parts before the 0x2C image descriptor take 6 + 7 + 6 + 8 = 27
    // bytes, which is why the table below cuts at 27 to drop the frame; a change to this layout
    // must change those cuts too.
    return Join({Text("GIF89a"), Bytes({screenW & 0xFF, screenW >> 8, screenH & 0xFF, screenH >> 8, 0x80, 0, 0}),
                 Zeros(6), Bytes({0x21, 0xF9, 4, 0, 0, 0, 0, 0}),
                 Bytes({0x2C, 0, 0, 0, 0, frameW & 0xFF, frameW >> 8, frameH & 0xFF, frameH >> 8, 0})});
}

// `sizeBytes` must suit `infoSize`: two 32-bit sides for 40, two 16-bit sides for 12. With 40 the
// result is 14 + 4 + 8 + 16 = 42 bytes, short of a full 54-byte header, so the size has to be
// found without the rest.
std::vector<std::byte> Bmp(int infoSize, std::initializer_list<int> sizeBytes) {
    return Join({Text("BM"), Zeros(12), Bytes({infoSize, 0, 0, 0}), Bytes(sizeBytes), Zeros(16)});
}

struct HeaderCase {
    const char* name;
    std::vector<std::byte> bytes;
    // TGA has no signature at its start, so the caller has to hint at it: the same bytes are Sized
    // with this set and Unrecognised without it.
    bool maybeTga;
    // Unreadable means a known signature whose size could not be reached; Unrecognised means that
    // no known format was found.
    Kind kind;
    long long width;
    long long height;
};

TEST(ImageHeader, ReadsTheClaimedSizeOfEachFormat) {
    // Some sizes need working out. A GIF takes the larger of screen and frame on each side, so 10
    // x 10 with a 40000 x 5 frame is 40000 x 10. A negative BMP height (-2) means rows from the
    // top, and counts as 2. Lossy WebP keeps 14 bits: 0x4E20 is 20000, less 16384 is 3616. The
    // other WebP kinds store each side less one, and PCX stores inclusive corners: 2 to 11 is 10
    // rows.
    const HeaderCase cases[] = {
        {"png", testing_support::ClaimingPng(40000, 30000), false, Kind::Sized, 40000, 30000},
        {"png cut in its header", Cut(testing_support::ClaimingPng(5, 5), 20), false, Kind::Unreadable, 0, 0},
        {"jpeg after a long segment", Jpeg(30000, 1200, 900), false, Kind::Sized, 1200, 900},
        {"jpeg cut before its frame", Cut(Jpeg(300, 12, 9), 200), false, Kind::Unreadable, 0, 0},
        {"jpeg with data before a frame", Join({Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), Zeros(4)}), false,
         Kind::Unreadable, 0, 0},
        {"gif frame inside the screen", Gif(300, 200, 10, 20), false, Kind::Sized, 300, 200},
        {"gif frame beyond the screen", Gif(10, 10, 40000, 5), false, Kind::Sized, 40000, 10},
        {"gif without a frame", Cut(Gif(1, 1, 1, 1), 27), false, Kind::Unreadable, 0, 0},
        // Stray bytes between blocks are skipped, as the decoder skips them; the trailer ends the search.
        {"gif with stray bytes before its frame",
         Join({Cut(Gif(30, 20, 40000, 5), 27), Bytes({0x00, 0x55}), Bytes({0x2C, 0, 0, 0, 0, 0x40, 0x9C, 5, 0, 0})}),
         false, Kind::Sized, 40000, 20},
        {"gif ending before its frame", Join({Cut(Gif(1, 1, 1, 1), 27), Bytes({0x3B, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0})}),
         false, Kind::Unreadable, 0, 0},
        {"bmp bottom-up", Bmp(40, {0x40, 0x9C, 0, 0, 0x10, 0, 0, 0}), false, Kind::Sized, 40000, 16},
        {"bmp top-down", Bmp(40, {3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}), false, Kind::Sized, 3, 2},
        {"bmp of the oldest kind", Bmp(12, {0x20, 0, 0x30, 0}), false, Kind::Sized, 32, 48},
        {"webp lossy", Join({Text("RIFF"), Zeros(4), Text("WEBPVP8 "), Zeros(10), Bytes({0x10, 0x27, 0x20, 0x4E})}),
         false, Kind::Sized, 10000, 3616}, // 14 bits a side
        {"webp lossless",
         Join({Text("RIFF"), Zeros(4), Text("WEBPVP8L"), Zeros(4), Bytes({0x2F, 0xFF, 0xFF, 0xFF, 0xFF})}), false,
         Kind::Sized, 16384, 16384},
        {"webp extended",
         Join({Text("RIFF"), Zeros(4), Text("WEBPVP8X"), Zeros(8), Bytes({0x3F, 0x9C, 0, 0x0F, 0, 0})}), false,
         Kind::Sized, 40000, 16},
        {"qoi", Join({Text("qoif"), Bytes({0, 0, 0x9C, 0x40, 0, 0, 0, 7}), Zeros(2)}), false, Kind::Sized, 40000, 7},
        {"pcx", Bytes({0x0A, 5, 1, 8, 0, 0, 2, 0, 0x3F, 0x9C, 0x0B, 0}), false, Kind::Sized, 40000, 10},
        {"pnm with a comment", Text("P6\n# made here\n40000 30000\n255\n"), false, Kind::Sized, 40000, 30000},
        {"pnm cut short", Text("P5 12"), false, Kind::Unreadable, 0, 0},
        {"tga by name", Join({Zeros(12), Bytes({0x40, 0x9C, 2, 0}), Zeros(2)}), true, Kind::Sized, 40000, 2},
        {"tga without the name", Join({Zeros(12), Bytes({0x40, 0x9C, 2, 0}), Zeros(2)}), false, Kind::Unrecognised, 0,
         0},
        {"text", Text("not a picture"), false, Kind::Unrecognised, 0, 0},
        {"nothing", {}, false, Kind::Unrecognised, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageHeader header = ImageHeader::Read(c.bytes, c.maybeTga);
        EXPECT_EQ(header.GetKind(), c.kind);
        // Rows of the other kinds hold zeros as placeholders, which are not compared.
        if (c.kind != Kind::Sized) continue;
        EXPECT_EQ(header.GetWidth(), c.width);
        EXPECT_EQ(header.GetHeight(), c.height);
    }
}

TEST(ImageHeader, LimitsAreOnEachSideAndOnThePixelCount) {
    struct Case {
        std::uint32_t width, height;
        bool within;
    };
    // 16384 x 4096 and 8192 x 8192 both make exactly 67108864 pixels, the most allowed, so one
    // more row or column fails even with both sides in range. A zero side needs its own check, as
    // its product is small. The last pair would wrap to 1 in a 32-bit product and pass a count
    // check alone.
    const Case cases[] = {{1, 1, true},          {16384, 4096, true},
                          {16385, 1, false},     {1, 16385, false},
                          {16384, 4097, false},  {8192, 8192, true},
                          {8193, 8192, false},   {0, 10, false},
                          {40000, 40000, false}, {0xFFFFFFFFu, 0xFFFFFFFFu, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(ImageHeader::Read(testing_support::ClaimingPng(c.width, c.height), false).WithinLimits(), c.within);
    }
}

// What the header says must be what the decoder makes, for real files of every format read here.
TEST(ImageHeader, AgreesWithTheDecoderOnRealFiles) {
    const testing_support::TestImageFolder folder;
    struct Case {
        const char* name;
        const char* format;
    };
    const Case cases[] = {{"a.png", "PNG32"}, {"b.png", "PNG24"}, {"c.jpg", ""},    {"d.jpg", "PJPEG"},
                          {"e.gif", ""},      {"f.bmp", "BMP3"},  {"g.bmp", "BMP"}, {"h.webp", ""},
                          {"i.ppm", ""},      {"j.pgm", ""},      {"k.pcx", ""},    {"l.tga", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unequal odd sides show up a swapped width and height, and 37 pixels of 3 bytes make 111,
        // not a multiple of four, so padded rows are covered too.
        const auto path = folder.Make(c.name, "-size 37x23 plasma: -depth 8", c.format);
        std::ifstream in(path, std::ios::binary);
        const std::string chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const ImageHeader header = ImageHeader::Read(Text(chars), std::string(c.name).ends_with(".tga"));
        const auto decoded = platform::DecodeImageFile(path.wstring());
        // The lines below dereference the result, so a failed decode must stop here; it ends the
        // whole test, not just this row.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(header.GetKind(), Kind::Sized);
        EXPECT_EQ(header.GetWidth(), decoded->GetWidth());
        EXPECT_EQ(header.GetHeight(), decoded->GetHeight());
    }
}

} // namespace
