/*
 * Looks for signs of a sound server or an ALSA playback device without opening either, and writes
 * the notice for their absence at most once.
 */
#include "engine/platform/sound/SoundDevicePresence.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/MessageBox.h"

namespace platform {

namespace {
bool Exists(const std::filesystem::path& path) {
    // The error_code overload makes an unreadable path count as absent where the other would
    // throw.
    std::error_code error;
    return std::filesystem::exists(path, error);
}
} // namespace

bool MightHaveSoundDevice() {
    const char* server = std::getenv("PULSE_SERVER");
    if (server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        if (Exists(folder / "pulse" / "native") || Exists(folder / "pipewire-0")) return true;
    }
    if (Exists("/run/pulse/native") || Exists("/var/run/pulse/native")) return true;
    std::error_code error;
    // With no such folder the iterator equals the end and the loop is skipped. A name like
    // pcmC0D0p is a playback device; pcmC0D0c only captures.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    return false;
}

void NoteNoSoundDevice() {
    static std::atomic<bool> written{false};
    if (!written.exchange(true)) WriteNotice(L"no sound device: sounds play silently");
}

} // namespace platform
