#pragma once
// What the Audio tests share: sounds made once, a working folder to extract into, the commands sent
// to the media layer, and a resource table built from the made sounds.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/resources/ResourceRegistration.h"

namespace testing_support {

class AudioTestFolder {
public:
    /// Makes tone.wav, tone.mp3, tune.mid (1.5 s each) and bad.wav (text) in a fresh folder, makes it
    /// the current folder, and registers tone.wav as resource 7 of type "WAV".
    AudioTestFolder();
    ~AudioTestFolder();
    AudioTestFolder(const AudioTestFolder&) = delete;
    AudioTestFolder& operator=(const AudioTestFolder&) = delete;

    const std::filesystem::path& Folder() const { return folder; }
    std::vector<char> Bytes(const std::filesystem::path& file) const;

    static constexpr int SOUND_MS = 1500;
    static constexpr int WAV_RESOURCE = 7;

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
    std::vector<unsigned char> wavBytes;
    std::vector<platform::EmbeddedResource> table;
    std::unique_ptr<platform::ResourceRegistration> registration;
};

/// Records every command sent to the media layer while it lives.
class SentCommands {
public:
    SentCommands();
    ~SentCommands();
    SentCommands(const SentCommands&) = delete;
    SentCommands& operator=(const SentCommands&) = delete;

    /// The commands sent since the last call.
    std::vector<std::wstring> Take();

private:
    std::vector<std::wstring> sent;
};

} // namespace testing_support
