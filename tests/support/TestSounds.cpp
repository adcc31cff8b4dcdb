/*
 * Makes sound files of a requested length, either by running command-line encoders or by putting
 * MIDI bytes together directly. MP3 and Opus pass through a WAV that sox writes first and that is
 * removed afterwards. Both MIDI makers build a track of delta times and events, then hand it to
 * WriteOneTrackMidi for the headers. The constants for ticks and tempo set the playing time, so
 * the written tempo event and the length calculations must go on using the same ones.
 */
#include "tests/support/TestSounds.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

namespace {

constexpr int TICKS_PER_QUARTER = 480;
constexpr int MICROSECONDS_PER_QUARTER = 500000; // 120 beats a minute: a tick is 1/960 s

// Writes seven bits a byte, highest group first, with the top bit set on every byte but the last.
// The groups are split off lowest first, so they are stored and then written backwards: 960 is 7 *
// 128 + 64 and becomes 0x87 0x40.
void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Five groups of seven bits are enough for any 32-bit value.
    std::uint8_t bytes[5];
    int count = 0;
    // Runs at least once, so that zero still produces a byte.
    do {
        bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(bytes[--count] | 0x80);
    out.push_back(bytes[0]);
}

// Only the low bytes asked for are written: 500000 in three bytes is 0x07 0xA1 0x20.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

constexpr std::uint32_t MANY_NOTES_TICKS_PER_QUARTER = 960;
constexpr std::uint32_t MANY_NOTES_MICROSECONDS_PER_QUARTER = 50000;

// A format-0 MIDI file of one track.
bool WriteOneTrackMidi(const std::filesystem::path& path, std::uint32_t ticksPerQuarter,
                       const std::vector<std::uint8_t>& track) {
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
    // The header's body is six bytes: three two-byte fields.
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 0, 2); // format 0
    PutBigEndian(file, 1, 2); // one track
    PutBigEndian(file, ticksPerQuarter, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

bool WriteMidi(int milliseconds, const std::filesystem::path& path) {
    // Multiplied as long long, because the product leaves the range of a 32-bit int after about
    // 4.4 seconds. For 1000 ms it is 480000000 / 500000 = 960 ticks.
    const auto ticks = static_cast<std::uint32_t>(static_cast<long long>(milliseconds) * TICKS_PER_QUARTER * 1000 /
                                                  MICROSECONDS_PER_QUARTER);
    std::vector<std::uint8_t> track;
    PutVariableLength(track, 0);
    track.insert(track.end(), {0xFF, 0x51, 0x03});
    PutBigEndian(track, MICROSECONDS_PER_QUARTER, 3);
    PutVariableLength(track, 0);
    track.insert(track.end(), {0xC0, 0x00, 0x00, 0x90, 60, 100}); // piano, then note on
    // The delta time before the note-off is what holds the note for the requested length.
    PutVariableLength(track, ticks);
    track.insert(track.end(), {0x80, 60, 0});
    PutVariableLength(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    return WriteOneTrackMidi(path, TICKS_PER_QUARTER, track);
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A missing tool makes the shell return a non-zero status, so it counts as failure like any other
// error.
bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// sox picks the format (WAV, Ogg Vorbis, FLAC) from the file's ending.
bool WriteWithSox(int milliseconds, const std::filesystem::path& path) {
    const std::string seconds = std::to_string(milliseconds / 1000.0);
    return Run("sox -n -r 44100 -c 2 -b 16 " + Quoted(path) + " synth " + seconds + " sine 440 gain -6");
}

/// Encodes a WAV made first with `encoder`, which is given the WAV's path and the target's path.
bool WriteEncoded(int milliseconds, const std::filesystem::path& path, const std::string& encoder) {
    std::filesystem::path wav = path;
    // Added after the whole name, so the WAV never takes the target's own path and sox still sees
    // a .wav ending.
    wav += ".source.wav";
    const bool made = WriteWithSox(milliseconds, wav) && Run(encoder + " " + Quoted(wav) + " " + Quoted(path));
    // The WAV is removed whether or not the encoder succeeded, and a failed removal does not
    // change the result.
    std::error_code ignored;
    std::filesystem::remove(wav, ignored);
    return made;
}

} // namespace

bool MakeTestSound(SoundKind kind, int milliseconds, const std::filesystem::path& path) {
    switch (kind) {
    case SoundKind::Wav:
    case SoundKind::Ogg:
    case SoundKind::Flac:
        return WriteWithSox(milliseconds, path);
    case SoundKind::Mp3:
        return WriteEncoded(milliseconds, path, "lame --quiet -b 128");
    case SoundKind::Mp3WithoutLengthHeader:
        return WriteEncoded(milliseconds, path, "lame --quiet -b 128 -t");
    case SoundKind::Opus:
        return WriteEncoded(milliseconds, path, "opusenc --quiet");
    case SoundKind::Midi:
        return WriteMidi(milliseconds, path);
    }
    return false;
}

// Calls with the same name in one process return the same folder; the process id separates
// programs running at once.
std::filesystem::path MakeTestFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        (std::string("zumvo-") + name + "-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(folder);
    return folder;
}

bool MakeManyNotesMidi(int notes, const std::filesystem::path& path) {
    std::vector<std::uint8_t> track = {0x00, 0xFF, 0x51, 0x03};
    PutBigEndian(track, MANY_NOTES_MICROSECONDS_PER_QUARTER, 3);
    for (int i = 0; i < notes; ++i) {
        // Cycles through keys 48 to 71, so note 24 is back at key 48.
        const auto key = static_cast<std::uint8_t>(48 + i % 24);
        // The second event is a note-on at velocity 0, which MIDI treats as a note-off. The next
        // note starts on that same tick, so n notes last n ticks.
        track.insert(track.end(), {0x00, 0x90, key, 80, 0x01, key, 0x00});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return WriteOneTrackMidi(path, MANY_NOTES_TICKS_PER_QUARTER, track);
}

int LengthOfManyNotesMidi(int notes) {
    const long long microseconds =
        static_cast<long long>(notes) * MANY_NOTES_MICROSECONDS_PER_QUARTER / MANY_NOTES_TICKS_PER_QUARTER;
    // Adding 500 rounds to the nearest millisecond: 30 notes take 1562 us, which gives 2.
    return static_cast<int>((microseconds + 500) / 1000);
}

} // namespace testing_support
