#pragma once
// Font files a program brings along: their families join the machine's fonts for the rest of the process.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

/// Adds TrueType and OpenType files (anything FreeType reads) to fontconfig's fonts of this process and
/// tells the font maps, so a family of the file resolves by its name from then on. Main thread.
class FontFiles {
public:
    FontFiles() = delete;

    /// Adds the file's families. False, with the cause in `error`, for a missing file, one that
    /// cannot be read or one that holds no font.
    static bool AddFile(const std::filesystem::path& file, std::string& error);
    /// Writes the bytes to a file of its own in the process's PrivateFolder, which is removed when the process
    /// ends, and adds that file. False, with the cause in `error`, for bytes that hold no font.
    static bool AddData(std::span<const std::byte> bytes, std::string& error);
};

} // namespace platform
