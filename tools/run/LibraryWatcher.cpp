/*
 * A polling thread compares the file's identity with that of the previous look and publishes a
 * settled new version in readyVersion, from which Take or WaitAndTake removes it. The mutex guards
 * the three remembered versions and the stop flag. Destruction sets that flag, wakes the thread
 * and joins it.
 */
#include "tools/run/LibraryWatcher.h"

#include <sys/stat.h>

#include <utility>

namespace {
constexpr auto kLookInterval = std::chrono::milliseconds(20);
}

std::optional<FileIdentity> FileIdentity::Of(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    FileIdentity identity;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modifiedNanoseconds =
        static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000LL + status.st_mtim.tv_nsec;
    return identity;
}

LibraryWatcher::LibraryWatcher(std::string file, FileIdentity first, std::function<void()> onReady)
    : path(std::move(file)), ready(std::move(onReady)), taken(first), lastSeen(first) {
    thread = std::thread(&LibraryWatcher::Loop, this);
}

LibraryWatcher::~LibraryWatcher() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    // Blocks until a running callback returns, so the callback must not destroy the watcher.
    thread.join();
}

std::optional<FileIdentity> LibraryWatcher::Take() {
    std::lock_guard lock(mutex);
    // Without this, Loop would offer the same version again once readyVersion is empty.
    if (readyVersion) taken = *readyVersion;
    return std::exchange(readyVersion, std::nullopt);
}

std::optional<FileIdentity> LibraryWatcher::WaitAndTake(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, limit, [this] { return readyVersion.has_value() || stopping; });
    if (readyVersion) taken = *readyVersion;
    return std::exchange(readyVersion, std::nullopt);
}

void LibraryWatcher::Loop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        lock.unlock();
        const std::optional<FileIdentity> now = FileIdentity::Of(path);
        lock.lock();
        // With sizes 100, 200, 200 on successive looks, only the third is steady; a missing file
        // restarts the comparison.
        const bool steady = now && now == lastSeen;
        lastSeen = now;
        if (steady && *now != taken && readyVersion != now) {
            readyVersion = now;
            changed.notify_all();
            // Released so that the callback can call Take, which locks the same mutex.
            lock.unlock();
            ready();
            lock.lock();
        }
        changed.wait_for(lock, kLookInterval, [this] { return stopping; });
    }
}
