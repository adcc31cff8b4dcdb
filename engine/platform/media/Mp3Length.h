#pragma once
// The length of an MP3 that does not state it: without a Xing, Info or VBRI frame the stream carries no
// length, and it is estimated from the first frame's bitrate and the size of the audio data, as players
// do. Exact for a constant bitrate. Private to engine/platform/media.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

class Mp3Length {
public:
    /// The estimate in milliseconds for audio data of `audioBytes` (the file without its tags) that
    /// begins with `frames` (at least the first two frames' headers when there are that many). Nothing
    /// when the data is not MPEG audio, or when its first frame states the length (the decoder knows it).
    static std::optional<int> Estimate(std::span<const unsigned char> frames, std::uintmax_t audioBytes);

    /// The same for a file (UTF-8 path); nothing when it cannot be read.
    static std::optional<int> OfFile(const std::string& path);

    /// The size of the ID3v2 tag the data begins with (header and footer included); 0 without one.
    static std::size_t TagSize(std::span<const unsigned char> start);
};

} // namespace platform
