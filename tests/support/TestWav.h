#pragma once
// A 16-bit stereo PCM WAV written from known samples, for tests and benchmarks that check what is heard.
// Header-only, so that programs with a main of their own (the benchmarks) can use it too.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

/// Writes `interleaved` (left, right, left, ...) at `rate` frames a second. Returns false when the file
/// could not be written.
inline bool WriteStereoWav(const std::filesystem::path& path, int rate, const std::vector<std::int16_t>& interleaved) {
    std::ofstream file(path, std::ios::binary);
    const auto put32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    const auto frameRate = static_cast<std::uint32_t>(rate);
    file.write("RIFF", 4);
    put32(36 + bytes);
    file.write("WAVEfmt ", 8);
    put32(16); // the format chunk's size
    put16(1);  // PCM
    put16(2);  // channels
    put32(frameRate);
    put32(frameRate * 4); // bytes a second
    put16(4);             // bytes a frame
    put16(16);            // bits a sample
    file.write("data", 4);
    put32(bytes);
    file.write(reinterpret_cast<const char*>(interleaved.data()), bytes);
    return static_cast<bool>(file);
}

} // namespace testing_support
