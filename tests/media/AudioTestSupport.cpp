/*
 * Sets up a working folder with made sounds and an embedded WAV for the Audio tests, and records
 * media commands through an observer.
 */
#include "tests/media/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/media/MediaCommands.h"
#include "tests/support/TestSounds.h"

namespace testing_support {

AudioTestFolder::AudioTestFolder() : previous(std::filesystem::current_path()), folder(MakeTestFolder("audio")) {
    EXPECT_TRUE(MakeTestSound(SoundKind::Wav, SOUND_MS, folder / "tone.wav"));
    EXPECT_TRUE(MakeTestSound(SoundKind::Mp3, SOUND_MS, folder / "tone.mp3"));
    EXPECT_TRUE(MakeTestSound(SoundKind::Midi, SOUND_MS, folder / "tune.mid"));
    std::ofstream(folder / "bad.wav") << "this is text\n";
    std::filesystem::current_path(folder);

    // The table points into wavBytes, so the vector must be complete before data() is taken and
    // must not grow while registered.
    for (const char byte : Bytes("tone.wav")) wavBytes.push_back(static_cast<unsigned char>(byte));
    table.push_back({WAV_RESOURCE, L"WAV", wavBytes.data(), wavBytes.size()});
    registration = std::make_unique<platform::ResourceRegistration>(table);
}

AudioTestFolder::~AudioTestFolder() {
    registration.reset();
    // Leaves the folder first, since some systems refuse to remove the current one.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<char> AudioTestFolder::Bytes(const std::filesystem::path& file) const {
    // An absolute file replaces folder in the join, so paths outside it work too.
    std::ifstream in(folder / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SentCommands::SentCommands() {
    // The lambda holds this, so the destructor must clear the observer.
    platform::SetMediaCommandObserver([this](std::wstring_view command) { sent.emplace_back(command); });
}

SentCommands::~SentCommands() { platform::SetMediaCommandObserver({}); }

std::vector<std::wstring> SentCommands::Take() { return std::exchange(sent, {}); }

} // namespace testing_support
