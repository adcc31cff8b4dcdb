#pragma once
// Notices when a game library's file is replaced: a thread of its own looks at the file between frames.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

/// What tells one version of a file from the next: a build writes a new file (a new inode) or
/// rewrites the old one (a new size or modification time).
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNanoseconds = 0; // since the epoch

    bool operator==(const FileIdentity&) const = default;
    /// The file's identity now, or nothing when it does not exist.
    static std::optional<FileIdentity> Of(const std::string& path);
};

/// Looks at the file every 20 ms on a thread of its own. A version counts as ready once it differs
/// from the one last taken and has stayed the same for one look (a build still writing it changes its
/// size or time between looks); `ready` is then called on the watcher's thread, once per version.
class LibraryWatcher {
public:
    LibraryWatcher(std::string path, FileIdentity taken, std::function<void()> ready);
    /// Stops the thread.
    ~LibraryWatcher();
    LibraryWatcher(const LibraryWatcher&) = delete;
    LibraryWatcher& operator=(const LibraryWatcher&) = delete;

    /// The ready version, which becomes the one taken; nothing when there is none. Any thread.
    std::optional<FileIdentity> Take();
    /// As Take, waiting up to `limit` for a version to become ready.
    std::optional<FileIdentity> WaitAndTake(std::chrono::milliseconds limit);

private:
    void Loop();

    const std::string path;
    const std::function<void()> ready;
    std::mutex mutex;
    std::condition_variable changed; // a version became ready, or the watcher stops
    FileIdentity taken;
    std::optional<FileIdentity> lastSeen;
    std::optional<FileIdentity> readyVersion;
    bool stopping = false;
    std::thread thread;
};
