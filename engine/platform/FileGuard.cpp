/*
 * Reads and writes whole files, but only regular ones, and on reading only up to a size limit set
 * by the kind of file. Both ways look at the path first, open it without blocking, then check the
 * open descriptor again before touching any contents. Reading goes through OpenForReading, whose
 * descriptor a Descriptor object closes on every return. Failures come back as text in the
 * caller's problem string, which is cleared at the start of each call.
 */
#include "engine/platform/FileGuard.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Utf8.h"

namespace platform {

namespace {

const char* KindName(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return "a picture";
    case FileKind::Geometry:
        return "an SVG file";
    case FileKind::Script:
        return "an input script";
    case FileKind::Font:
        return "a font file";
    case FileKind::Sound:
        return "a sound file";
    }
    return "a file";
}

std::string TypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string Cause(int error) {
    if (error == ENOENT) return FileGuard::kNoSuchFile;
    return std::string("cannot be opened: ") + std::strerror(error);
}

std::string Megabytes(std::uint64_t bytes) { return std::to_string(bytes / FileGuard::kMiB) + " MiB"; }

// The refusal of a file of this type and size, or empty when it may be read.
std::string Refusal(const struct stat& status, FileKind kind) {
    // The type is tested before the size, because st_size is only a meaningful length for a
    // regular file here.
    if (!S_ISREG(status.st_mode)) return "not a regular file (" + TypeName(status.st_mode) + ")";
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > FileGuard::MaxSize(kind)) {
        return "too large: " + std::to_string(size) + " bytes, and " + KindName(kind) + " may have at most " +
               Megabytes(FileGuard::MaxSize(kind));
    }
    return {};
}

// Closes a descriptor once, on every path out.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same number twice, perhaps after it had been given to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    // Closes now: whether the writes before reached the file.
    bool Close() {
        // The member is cleared before closing, so the destructor does not close again, even when
        // this close fails.
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

// Opened without blocking (a FIFO without a writer would wait forever), and checked again on the open
// file itself, so that a file swapped in after the first look is caught too.
int OpenForReading(const std::string& path, FileKind kind, std::string& problem) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        problem = Cause(errno);
        return -1;
    }
    // A refused path is never opened, since opening a device can itself have effects.
    if (problem = Refusal(status, kind); !problem.empty()) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = Cause(errno);
        return -1;
    }
    // The refusal is only worked out when fstat succeeds. If fstat fails, the problem is still
    // empty from the check above, and that is how the next line knows to take the cause from
    // errno.
    if (::fstat(fd, &status) != 0 || !(problem = Refusal(status, kind)).empty()) {
        if (problem.empty()) problem = Cause(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::uint64_t FileGuard::MaxSize(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return kMaxPicture;
    case FileKind::Geometry:
        return kMaxGeometry;
    case FileKind::Script:
        return kMaxScript;
    case FileKind::Font:
        return kMaxFont;
    case FileKind::Sound:
        return kMaxSound;
    }
    // A value outside the enumeration gets a limit of 0, so any file that is not empty is refused.
    return 0;
}

bool FileGuard::CheckReadable(const std::string& path, FileKind kind, std::string& problem) {
    problem.clear();
    // Opened only as a test; the descriptor is closed on return, so a later read has to make its
    // own checks.
    const Descriptor file(OpenForReading(path, kind, problem));
    return file.Get() >= 0;
}

std::optional<std::vector<std::byte>> FileGuard::ReadWhole(const std::string& path, FileKind kind,
                                                           std::string& problem) {
    problem.clear();
    const Descriptor file(OpenForReading(path, kind, problem));
    if (file.Get() < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        problem = Cause(errno);
        return std::nullopt;
    }
    // The size stated when opened bounds the read, should the file grow meanwhile.
    std::vector<std::byte> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before any data was transferred, so it is simply tried
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            return std::nullopt;
        }
        // The file ended before its stated size. If 100 bytes were stated and 60 remain, the loop
        // stops at 60 and the resize below drops the zeroed rest.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

bool FileGuard::WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes, std::string& problem) {
    problem.clear();
    struct stat status {};
    // A failing stat is no refusal here: the file may not exist yet, and the open below creates
    // it.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        problem = "not a regular file (" + TypeName(status.st_mode) + "), so not written";
        return false;
    }
    // No truncation before the open file is known to be a regular one.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (file.Get() < 0) {
        problem = std::string("cannot be written: ") + std::strerror(errno);
        return false;
    }
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "not a regular file (" + TypeName(status.st_mode) + "), so not written";
        return false;
    }
    // Old contents are cut only now, so that a shorter text does not leave the end of a longer one
    // behind.
    if (::ftruncate(file.Get(), 0) != 0) {
        problem = std::string("cannot be written: ") + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        // A write that takes nothing is treated as a full disk; going on would repeat the loop
        // without progress. Since such a result sets no errno, ENOSPC stands in for it.
        if (put <= 0) {
            problem = std::string("cannot be written: ") + std::strerror(put < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    // Closed by hand because some file systems report a failed write only at close, and the
    // destructor would ignore that.
    if (!file.Close()) {
        problem = std::string("cannot be written: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool FileGuard::IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    // Device and inode together identify a file, so two spellings of a path, a symbolic link and
    // its target, or two hard links all match. If either path cannot be looked up, the answer is
    // false.
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

std::wstring FileGuard::Describe(const std::string& path, const std::string& problem) {
    return FromUtf8(path) + L": " + FromUtf8(problem);
}

} // namespace platform
