#pragma once
// The one rule for opening the files the engine and its tools read and write: regular files only, each
// kind of file within its own size, and a reason in words whenever a file is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// What a file is read as; each kind has its own largest size.
enum class FileKind { Picture, Geometry, Script, Font, Sound };

/// Opens files without ever blocking on them: a FIFO, a device or a directory is refused before any
/// byte is read (never waited on), and so is a file larger than its kind allows. Every refusal gives
/// its cause as a short phrase ("not a regular file (a FIFO)"); Describe makes the line that names the
/// file. Any thread.
class FileGuard {
public:
    static constexpr std::uint64_t kMiB = 1ULL << 20;
    /// The largest file of each kind: a picture up to the largest decodable one stored raw (an ASCII
    /// PNM included), an SVG path file, an input script, a font, a sound.
    static constexpr std::uint64_t kMaxPicture = 1024 * kMiB;
    static constexpr std::uint64_t kMaxGeometry = 64 * kMiB;
    static constexpr std::uint64_t kMaxScript = 64 * kMiB;
    static constexpr std::uint64_t kMaxFont = 256 * kMiB;
    static constexpr std::uint64_t kMaxSound = 4096 * kMiB;

    /// The cause given for a path that names nothing.
    static constexpr const char* kNoSuchFile = "no such file";

    static std::uint64_t MaxSize(FileKind kind);

    /// Whether `path` is a regular file of at most the kind's size that this process may read, without
    /// reading it (for files a library opens by name). Else false, with the cause in `problem`.
    static bool CheckReadable(const std::string& path, FileKind kind, std::string& problem);

    /// The whole of the regular file at `path`, read without blocking; nothing (with the cause in
    /// `problem`) when it is not one, is larger than the kind allows or cannot be read.
    static std::optional<std::vector<std::byte>> ReadWhole(const std::string& path, FileKind kind,
                                                           std::string& problem);

    /// Writes `bytes` to `path` from its start, making the file when missing (mode 0666 less the umask)
    /// and replacing its contents when it is a regular file. Never opens a FIFO, a device, a socket or a
    /// directory: false with the cause in `problem` for those, and when the bytes cannot all be written.
    static bool WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes, std::string& problem);

    /// Whether the two paths name one existing file (the same device and inode, through links).
    static bool IsSameFile(const std::string& first, const std::string& second);

    /// "<path>: <problem>", the one line a refusal gets.
    static std::wstring Describe(const std::string& path, const std::string& problem);
};

} // namespace platform
