#include "engine/platform/media/Mp3Length.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kId3HeaderSize = 10;
constexpr std::size_t kId3v1Size = 128;
// Enough for the ID3v2 header, then for the first frames (the largest frame is under 2,900 bytes).
constexpr std::size_t kFramesRead = 8192;

// Bitrates in kbit/s by index 1..14: MPEG-1 layers I, II, III; MPEG-2 and 2.5 layer I; their II and III.
constexpr std::array<std::array<int, 14>, 5> kBitrates = {{
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
// Sample rates in Hz by version (MPEG-2.5, reserved, MPEG-2, MPEG-1) and index 0..2.
constexpr std::array<std::array<int, 3>, 4> kSampleRates = {{
    {11025, 12000, 8000},
    {0, 0, 0},
    {22050, 24000, 16000},
    {44100, 48000, 32000},
}};

struct Frame {
    int version; // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    int layer;   // 1, 2 or 3
    int kbps;
    int sampleRate;
    std::size_t length; // bytes, header included
};

std::optional<Frame> ReadFrame(std::span<const unsigned char> data) {
    if (data.size() < kHeaderSize || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (data[1] >> 3) & 3;
    const int layer = 4 - ((data[1] >> 1) & 3);
    const int bitrateIndex = data[2] >> 4;
    const int rateIndex = (data[2] >> 2) & 3;
    const int padding = (data[2] >> 1) & 1;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    const bool mpeg1 = version == 3;
    const std::size_t table = mpeg1 ? static_cast<std::size_t>(layer - 1) : layer == 1 ? 3 : 4;
    Frame frame{version, layer, kBitrates[table][static_cast<std::size_t>(bitrateIndex - 1)],
                kSampleRates[static_cast<std::size_t>(version)][static_cast<std::size_t>(rateIndex)], 0};
    const int bits = frame.kbps * 1000;
    if (layer == 1) {
        frame.length = static_cast<std::size_t>((12 * bits / frame.sampleRate + padding) * 4);
    } else {
        const int perFrame = layer == 3 && !mpeg1 ? 72 : 144;
        frame.length = static_cast<std::size_t>(perFrame * bits / frame.sampleRate + padding);
    }
    return frame;
}

bool StatesLength(std::span<const unsigned char> frame) {
    const std::string_view text(reinterpret_cast<const char*>(frame.data()), frame.size());
    return text.find("Xing") != std::string_view::npos || text.find("Info") != std::string_view::npos ||
           text.find("VBRI") != std::string_view::npos;
}

} // namespace

std::size_t Mp3Length::TagSize(std::span<const unsigned char> start) {
    if (start.size() < kId3HeaderSize || start[0] != 'I' || start[1] != 'D' || start[2] != '3') return 0;
    std::size_t size = 0;
    for (std::size_t i = 6; i < kId3HeaderSize; ++i) {
        if (start[i] & 0x80) return 0; // not a synchsafe size
        size = size << 7 | start[i];
    }
    constexpr unsigned char kFooterFlag = 0x10;
    return kId3HeaderSize + size + (start[5] & kFooterFlag ? kId3HeaderSize : 0);
}

std::optional<int> Mp3Length::Estimate(std::span<const unsigned char> frames, std::uintmax_t audioBytes) {
    const auto first = ReadFrame(frames);
    if (!first || StatesLength(frames.first(std::min(first->length, frames.size())))) return std::nullopt;
    // A second frame right after the first tells MPEG audio from bytes that merely look like a header.
    if (frames.size() >= first->length + kHeaderSize) {
        const auto second = ReadFrame(frames.subspan(first->length));
        if (!second || second->version != first->version || second->layer != first->layer ||
            second->sampleRate != first->sampleRate)
            return std::nullopt;
    }
    if (audioBytes == 0) return std::nullopt;
    // Bits over kbit/s are milliseconds.
    constexpr std::uintmax_t kLongest = 0x7FFFFFFF;
    return static_cast<int>(std::min(audioBytes * 8 / static_cast<std::uintmax_t>(first->kbps), kLongest));
}

std::optional<int> Mp3Length::OfFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), error);
    if (error) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, kId3HeaderSize> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    // The frames after an ID3v2 tag, however large the tag (pictures in it, say).
    const std::size_t tag = TagSize(header);
    std::vector<unsigned char> frames(kFramesRead);
    file.seekg(static_cast<std::streamoff>(tag));
    file.read(reinterpret_cast<char*>(frames.data()), static_cast<std::streamsize>(frames.size()));
    frames.resize(static_cast<std::size_t>(file.gcount()));
    // An ID3v1 tag is the last 128 bytes, beginning "TAG".
    bool endTag = false;
    if (size >= tag + kId3v1Size) {
        file.clear();
        file.seekg(static_cast<std::streamoff>(size - kId3v1Size));
        std::array<char, 3> mark{};
        endTag = file.read(mark.data(), mark.size()) && std::string_view(mark.data(), mark.size()) == "TAG";
    }
    const std::uintmax_t tags = tag + (endTag ? kId3v1Size : 0);
    if (size <= tags) return std::nullopt;
    return Estimate(frames, size - tags);
}

} // namespace platform
