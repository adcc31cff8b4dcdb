#pragma once
// Sounds made at test time: WAV with sox, MP3 with lame, MIDI written directly.

#include <filesystem>

namespace testing_support {

enum class SoundKind { Wav, Mp3, Midi };

/// Writes a sound of about `milliseconds` to `path` (a 440 Hz sine for WAV and MP3, one held piano
/// note for MIDI). Returns false when the file could not be made (sox or lame missing).
bool MakeTestSound(SoundKind kind, int milliseconds, const std::filesystem::path& path);

/// A fresh folder for one test program's files, below the system's temporary folder.
std::filesystem::path MakeTestFolder(const char* name);

} // namespace testing_support
