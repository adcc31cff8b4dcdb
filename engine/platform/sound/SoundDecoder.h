#pragma once
// Decodes a whole sound file held in memory into interleaved stereo float samples at the effects'
// rate, through GStreamer. Nothing is written to disk.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace platform {

class SoundDecoder {
public:
    /// The rate every decoded sound is converted to, frames per second.
    static constexpr int RATE = 48000;
    /// Samples per frame: left, right.
    static constexpr int CHANNELS = 2;

    /// Decodes `bytes` (WAV, Ogg Vorbis, FLAC, Opus, MP3 or any format GStreamer's decoders know) into
    /// `samples`. Returns false, with `samples` empty and the cause in `error`, when it does not decode.
    /// Blocks until done. Any thread.
    static bool Decode(std::span<const std::byte> bytes, std::vector<float>& samples, std::string& error);
};

} // namespace platform
