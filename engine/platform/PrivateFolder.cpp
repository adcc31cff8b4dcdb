#include "engine/platform/PrivateFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> files;
    bool exitHandlerSet = false;
    // The process the folder and the files belong to: a child forked from it that exits leaves them.
    pid_t owner = getpid();
};

// Never destroyed: the exit handler and a signal's ending may run after static objects are gone.
State& Shared() {
    static State* const state = new State;
    return *state;
}

void RemoveAtProcessExit() { PrivateFolder::RemoveNow(); }

// Held lock: the exit handler, registered once, before anything that needs removing exists.
void SetExitHandler(State& state) {
    if (state.exitHandlerSet) return;
    state.exitHandlerSet = std::atexit(RemoveAtProcessExit) == 0;
}

} // namespace

std::filesystem::path PrivateFolder::Path(std::string& error) {
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    if (!state.folder.empty()) return state.folder;
    std::error_code failed;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed) {
        error = "no folder for temporary files: " + failed.message();
        return {};
    }
    std::string name = (base / "zumvo-XXXXXX").string();
    SetExitHandler(state);
    if (mkdtemp(name.data()) == nullptr) {
        error = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
        return {};
    }
    state.folder = name;
    return state.folder;
}

void PrivateFolder::RemoveAtExit(const std::filesystem::path& file) {
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(file, failed);
    if (failed) return;
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    SetExitHandler(state);
    state.files.push_back(std::move(absolute));
}

void PrivateFolder::RemoveNow() {
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    if (getpid() != state.owner) return;
    std::error_code ignored;
    // The latest first: a folder given before the files in it goes after them.
    for (auto file = state.files.rbegin(); file != state.files.rend(); ++file) std::filesystem::remove(*file, ignored);
    state.files.clear();
    if (!state.folder.empty()) std::filesystem::remove_all(state.folder, ignored);
    state.folder.clear();
}

} // namespace platform
