// Writes the files that the resource tests embed and then compare byte for byte:
// every byte value, an empty file, text full of characters a C++ literal must escape, and a few
// megabytes of pseudo-random bytes (so every pair of byte values occurs, and the build stays quick).
// Usage: zumvo_make_resource_test_data <folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string EveryByte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (int i = 255; i >= 0; --i) bytes += static_cast<char>(i);
    return bytes;
}

std::string Noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 0x2048u;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zumvo_make_resource_test_data <folder>\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Trigraph look-alikes are split in this source; the file holds them whole.
    const std::string text = "quote \" backslash \\ \\0 \\x41 ?"
                             "?= ?"
                             "?/ ?"
                             "?( tab\t cr\r lf\n \0017 \1779 end";
    const bool ok = Write(folder / "bytes.bin", EveryByte()) && Write(folder / "empty.bin", "") &&
                    Write(folder / "text.txt", text) && Write(folder / "large.bin", Noise(3u << 20));
    if (!ok) std::fprintf(stderr, "zumvo_make_resource_test_data: cannot write to %s\n", argv[1]);
    return ok ? 0 : 1;
}
