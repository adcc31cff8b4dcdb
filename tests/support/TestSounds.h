#pragma once
// Sounds made at test time: WAV, Ogg Vorbis and FLAC with sox, MP3 with lame, Opus with opusenc, MIDI
// written directly.

#include <filesystem>

namespace testing_support {

enum class SoundKind { Wav, Mp3, Midi, Ogg, Flac, Opus, Mp3WithoutLengthHeader };

/// Writes a sound of about `milliseconds` to `path` (a 440 Hz sine, or one held piano note for MIDI).
/// Mp3WithoutLengthHeader is a constant-bitrate MP3 without the Xing/Info frame that states its length.
/// Returns false when the file could not be made (sox, lame or opusenc missing).
bool MakeTestSound(SoundKind kind, int milliseconds, const std::filesystem::path& path);

/// Writes a MIDI file of `notes` short notes one tick apart at 960 ticks a quarter and 50,000 us a
/// quarter (the note-offs in running status, about 7 bytes a note), which lasts LengthOfManyNotesMidi.
bool MakeManyNotesMidi(int notes, const std::filesystem::path& path);
/// Its length in milliseconds, rounded.
int LengthOfManyNotesMidi(int notes);

/// A fresh folder for one test program's files, below the system's temporary folder.
std::filesystem::path MakeTestFolder(const char* name);

} // namespace testing_support
