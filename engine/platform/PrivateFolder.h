#pragma once
// The folder of this process for files the engine writes for its own use (fonts that came as bytes,
// sounds taken out of resources), and the removal of those files when the process ends.

#include <filesystem>
#include <string>

namespace platform {

/// One folder per process below $TMPDIR (or /tmp), made on first use with mkdtemp: its name cannot be
/// foreseen, so nothing planted beforehand (a symbolic link to elsewhere) can take its place, and its
/// mode 0700 keeps other users out. The folder, with everything in it, and the files given to
/// RemoveAtExit go when the process exits, and also when a termination signal ends the program at once
/// (SignalWatch); a child forked from the process leaves them to it. Any thread.
class PrivateFolder {
public:
    PrivateFolder() = delete;

    /// The folder, made now if needed; empty, with the cause in `error`, when it cannot be made.
    static std::filesystem::path Path(std::string& error);
    /// Removes `file` too when the process ends (a file the engine wrote elsewhere); an empty folder
    /// given here goes as well, one that is not empty stays.
    static void RemoveAtExit(const std::filesystem::path& file);
    /// Removes the folder and the files now (nothing in a forked child); a later Path makes a new folder.
    /// Safe to call again.
    static void RemoveNow();
};

} // namespace platform
