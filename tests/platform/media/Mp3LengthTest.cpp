/*
 * Checks that an MP3's length is worked out from the first frame's bitrate and the number of audio
 * bytes, and that no length is given when the first frame is invalid, has no successor where it
 * should end, or carries a Xing, Info or VBRI mark. Frames builds the byte buffers for the table
 * of in-memory cases and for a file wrapped in tags. The last test takes encoded sounds through
 * the same file path.
 */
#include "engine/platform/media/Mp3Length.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "tests/support/TestSounds.h"

namespace platform {
namespace {

using Bytes = std::vector<unsigned char>;

// `count` frames of one header, each `length` bytes; `mark` (such as "Xing") inside the first.
Bytes Frames(std::initializer_list<unsigned char> header, std::size_t length, int count, const char* mark = "") {
    // The size is read before the resize, so it is the offset of the new frame; what follows the
    // header in that frame stays zero.
    Bytes data;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = data.size();
        data.resize(at + length, 0);
        std::copy(header.begin(), header.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
        // Offset 36 is past the 4 header bytes and the 32 bytes of side information in an MPEG-1
        // stereo frame. The default mark copies no bytes.
        if (i == 0) std::memcpy(data.data() + at + 36, mark, std::strlen(mark));
    }
    return data;
}

TEST(Mp3Length, EstimatesFromTheFirstFramesBitrateUnlessTheLengthIsStated) {
    const struct {
        const char* name;
        Bytes frames;
        std::optional<int> ms;
    } cases[] = {
        // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417-byte frames.
        {"MPEG-1 layer III", Frames({0xFF, 0xFB, 0x90, 0x00}, 417, 100), 100 * 417 * 8 / 128},
        // MPEG-2 layer III, 64 kbit/s, 22.05 kHz: 208-byte frames.
        {"MPEG-2 layer III", Frames({0xFF, 0xF3, 0x80, 0x00}, 208, 50), 50 * 208 * 8 / 64},
        // MPEG-1 layer II, 192 kbit/s, 48 kHz: 576-byte frames.
        {"MPEG-1 layer II", Frames({0xFF, 0xFD, 0xA4, 0x00}, 576, 20), 20 * 576 * 8 / 192},
        {"one frame only", Frames({0xFF, 0xFB, 0x90, 0x00}, 417, 1), 417 * 8 / 128},
        {"Xing frame", Frames({0xFF, 0xFB, 0x90, 0x00}, 417, 100, "Xing"), std::nullopt},
        {"Info frame", Frames({0xFF, 0xFB, 0x90, 0x00}, 417, 100, "Info"), std::nullopt},
        {"VBRI frame", Frames({0xFF, 0xFB, 0x90, 0x00}, 417, 100, "VBRI"), std::nullopt},
        {"no second frame where the first ends", Frames({0xFF, 0xFB, 0x90, 0x00}, 300, 10), std::nullopt},
        {"free bitrate", Frames({0xFF, 0xFB, 0x00, 0x00}, 417, 10), std::nullopt},
        {"reserved sample rate", Frames({0xFF, 0xFB, 0x9C, 0x00}, 417, 10), std::nullopt},
        {"reserved version", Frames({0xFF, 0xEB, 0x90, 0x00}, 417, 10), std::nullopt},
        {"not a frame", Bytes(5000, 0x5A), std::nullopt},
        {"a WAV", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, std::nullopt},
        {"nothing", Bytes{}, std::nullopt},
    };
    // Bytes times 8 over kbit/s gives milliseconds: 100 frames of 417 bytes at 128 are 333600 /
    // 128, cut down to 2606.
    for (const auto& test : cases)
        EXPECT_EQ(Mp3Length::Estimate(test.frames, test.frames.size()), test.ms) << test.name;
}

TEST(Mp3Length, AFileSkipsItsTagsAtBothEnds) {
    const Bytes frames = Frames({0xFF, 0xFB, 0x90, 0x00}, 417, 100);
    const std::string path = testing::TempDir() + "tagged.mp3";
    {
        // The inner scope closes the stream, so the bytes are on disk before OfFile reads them.
        std::ofstream file(path, std::ios::binary);
        // An ID3v2 tag of 20,000 bytes (synchsafe size 0x00 0x01 0x1C 0x20), then the frames, then ID3v1.
        const unsigned char head[10] = {'I', 'D', '3', 4, 0, 0, 0x00, 0x01, 0x1C, 0x20};
        file.write(reinterpret_cast<const char*>(head), sizeof head);
        file << std::string(20000, '\0');
        file.write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size()));
        // The closing tag is 3 + 125 = 128 bytes. Counted as audio it would add 8 ms, so the exact
        // result below needs both tags left out.
        file << "TAG" << std::string(125, ' ');
    }
    // Each size byte holds 7 bits: 1 * 16384 + 28 * 128 + 32 = 20000, plus the 10-byte tag header.
    EXPECT_EQ(Mp3Length::TagSize(Bytes{'I', 'D', '3', 4, 0, 0, 0x00, 0x01, 0x1C, 0x20}), 20010u);
    EXPECT_EQ(Mp3Length::TagSize(Bytes{'I', 'D', '3', 4, 0, 0, 0x80, 0x01, 0x1C, 0x20}), 0u) << "not synchsafe";
    EXPECT_EQ(Mp3Length::OfFile(path), 100 * 417 * 8 / 128);
    EXPECT_EQ(Mp3Length::OfFile(testing::TempDir() + "no-such.mp3"), std::nullopt);
}

TEST(Mp3Length, EncodedFilesWithAndWithoutTheLengthFrame) {
    const std::string plain = testing::TempDir() + "plain-length.mp3";
    const std::string stated = testing::TempDir() + "stated-length.mp3";
    ASSERT_TRUE(testing_support::MakeTestSound(testing_support::SoundKind::Mp3WithoutLengthHeader, 4000, plain));
    ASSERT_TRUE(testing_support::MakeTestSound(testing_support::SoundKind::Mp3, 4000, stated));
    const auto estimate = Mp3Length::OfFile(plain);
    ASSERT_TRUE(estimate);
    // Encoded sound comes in whole frames with encoder padding, so the length is only near the
    // 4000 ms asked for.
    EXPECT_NEAR(*estimate, 4000, 60);
    EXPECT_EQ(Mp3Length::OfFile(stated), std::nullopt);
}

} // namespace
} // namespace platform
