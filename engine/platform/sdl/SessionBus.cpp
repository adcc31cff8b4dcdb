#include "engine/platform/sdl/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {
constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";

// The per-user bus that libdbus looks for when no address is given: a socket of ours.
bool HasUserBusSocket(const char* runtimeFolder) {
    if (runtimeFolder == nullptr || *runtimeFolder == '\0') return false;
    struct stat info {};
    const std::string socket = std::string(runtimeFolder) + "/bus";
    return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

// Whether the program that starts a bus on demand is there to be run.
bool HasBusLauncher(const char* path) {
    const std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start < folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && access((folder + "/dbus-launch").c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}
} // namespace

bool SessionBus::CanBeReached(const char* address, const char* runtimeFolder, const char* path) {
    if (address != nullptr && *address != '\0') return true;
    return HasUserBusSocket(runtimeFolder) || HasBusLauncher(path);
}

void SessionBus::AvoidNeedlessStart() {
    if (CanBeReached(std::getenv(kAddressVariable), std::getenv("XDG_RUNTIME_DIR"), std::getenv("PATH"))) return;
    setenv(kAddressVariable, "disabled:", 0);
}

} // namespace platform
