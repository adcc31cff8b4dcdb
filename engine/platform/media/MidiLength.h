#pragma once
// The playing time of a Standard MIDI File, from its tracks and tempo map alone: the time of the last
// track's end, with ticks turned into seconds by the tempo in force. Linear in the file, and nothing is
// synthesised, so a long file's length is known long before the decoder has read it. Private to
// engine/platform/media.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

class MidiLength {
public:
    /// The length in milliseconds (rounded; at most INT_MAX) of the file held in `bytes`. Nothing when it
    /// is not a MIDI file: no "MThd" header of at least 6 bytes, a format above 2, no tracks, a division of
    /// 0, an SMPTE rate other than 24, 25, 29 (drop frame) or 30, no "MTrk" chunk, or a track event that
    /// cannot be read (a data byte with no status before it, a length running past the chunk). The tracks
    /// are taken together with one tempo map, whatever the format; a chunk cut short by the end of the
    /// file is read as far as it goes.
    static std::optional<int> Of(std::span<const std::uint8_t> bytes);

    /// The same for the file at `path` (UTF-8), read under the rule for sound files; nothing (with the
    /// cause in `problem`) when it cannot be read or is not a MIDI file.
    static std::optional<int> OfFile(const std::string& path, std::string& problem);
};

} // namespace platform
