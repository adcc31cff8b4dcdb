/*
 * Works out how long a MIDI file plays by adding up the times between its events. Of checks the
 * header, then walks the chunks and hands each track to ReadTrack, which returns the track's end
 * tick and adds its tempo changes to one list shared by the tracks. The latest end tick then
 * becomes time, either through the sorted tempo list in QuarterTimeOf or, for an SMPTE division,
 * at a fixed tick rate. OfFile loads a file and passes its bytes to Of.
 */
#include "engine/platform/media/MidiLength.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/platform/FileGuard.h"

namespace platform {

namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFileHeaderSize = 6;
// In force until the first tempo change: half a second a quarter note, or 120 quarters a minute.
constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500000;
constexpr std::uint8_t kMetaEvent = 0xFF;
constexpr std::uint8_t kSysExEvent = 0xF0;
constexpr std::uint8_t kSysExContinuation = 0xF7;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;

struct TempoChange {
    std::uint64_t tick;
    std::uint32_t microsecondsPerQuarter;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> all) : bytes(all) {}

    bool AtEnd() const { return next >= bytes.size(); }
    std::size_t Left() const { return bytes.size() - next; }

    std::optional<std::uint8_t> Byte() {
        if (AtEnd()) return std::nullopt;
        return bytes[next++];
    }
    // Does not check for the end, so the caller must have found AtEnd false.
    std::uint8_t Peek() const { return bytes[next]; }

    // A variable-length quantity: up to four bytes of seven bits, the high bit set on all but the last.
    std::optional<std::uint32_t> VariableLength() {
        std::uint32_t value = 0;
        // Four bytes give at most 28 bits, so the value cannot overflow. For example, 0x81 0x48
        // gives (1 << 7) | 0x48 = 200.
        for (int i = 0; i < 4; ++i) {
            const auto byte = Byte();
            if (!byte) return std::nullopt;
            value = (value << 7) | (*byte & 0x7Fu);
            if ((*byte & 0x80) == 0) return value;
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> BigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const auto byte = Byte();
            if (!byte) return std::nullopt;
            value = (value << 8) | *byte;
        }
        return value;
    }

    // Moves nothing when too few bytes are left. Comparing with Left, not adding to next first,
    // keeps a huge count from wrapping round.
    bool Skip(std::size_t count) {
        if (count > Left()) return false;
        next += count;
        return true;
    }

    std::span<const std::uint8_t> Take(std::size_t count) {
        const std::size_t taken = std::min(count, Left());
        const auto part = bytes.subspan(next, taken);
        next += taken;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t next = 0;
};

// Expects a channel status, 0x80 to 0xEF, whose low four bits are the channel: 0xC5 masks to 0xC0
// and gives 1, 0x93 masks to 0x90 and gives 2.
int DataBytesOf(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// One track: its end tick, its tempo changes added to `tempos`. Nothing when an event cannot be read.
// Running status is kept across meta and system exclusive events, as lenient players do.
std::optional<std::uint64_t> ReadTrack(std::span<const std::uint8_t> data, std::vector<TempoChange>& tempos) {
    ByteReader reader(data);
    std::uint64_t tick = 0;
    // Zero means no status yet, which no real status can be, since those have the high bit set.
    std::uint8_t runningStatus = 0;
    while (!reader.AtEnd()) {
        const auto delta = reader.VariableLength();
        if (!delta) return std::nullopt;
        tick += *delta;
        if (reader.AtEnd()) return std::nullopt;
        // Only looked at, not read: a byte below 0x80 is already the first data byte of an event
        // under running status and must be left for the Skip below.
        std::uint8_t status = reader.Peek();
        if (status & 0x80) {
            reader.Byte();
        } else if (runningStatus == 0) {
            return std::nullopt;
        } else {
            status = runningStatus;
        }
        if (status == kMetaEvent) {
            const auto type = reader.Byte();
            const auto length = reader.VariableLength();
            // The length is checked before Take, which would silently give a shorter body.
            if (!type || !length || *length > reader.Left()) return std::nullopt;
            const auto body = reader.Take(*length);
            // Anything after this event in the chunk is ignored. A track without it ends at the
            // tick of its last event.
            if (*type == kMetaEndOfTrack) return tick;
            if (*type == kMetaTempo && body.size() == 3) {
                // Three bytes, highest first: 0x07 0xA1 0x20 is 500000.
                const std::uint32_t tempo = (std::uint32_t{body[0]} << 16) | (std::uint32_t{body[1]} << 8) | body[2];
                if (tempo > 0) tempos.push_back({tick, tempo});
            }
        } else if (status == kSysExEvent || status == kSysExContinuation) {
            const auto length = reader.VariableLength();
            if (!length || !reader.Skip(*length)) return std::nullopt;
        } else if (status >= 0xF0) {
            return std::nullopt; // System common and real-time messages do not belong in a file.
        } else {
            runningStatus = status;
            if (!reader.Skip(static_cast<std::size_t>(DataBytesOf(status)))) return std::nullopt;
        }
    }
    return tick;
}

// Microseconds from tick 0 to `endTick` at `ticksPerQuarter`, through the tempo changes (sorted by tick).
long double QuarterTimeOf(std::uint64_t endTick, std::uint32_t ticksPerQuarter,
                          const std::vector<TempoChange>& tempos) {
    long double microseconds = 0;
    std::uint64_t tick = 0;
    std::uint32_t tempo = kDefaultMicrosecondsPerQuarter;
    // Each stretch is timed at the tempo set before it. At 480 ticks a quarter, with a change to
    // 250000 at tick 960 and the end at 1920, the sum is 960 * 500000 / 480 + 960 * 250000 / 480 =
    // 1500000, or 1.5 seconds.
    for (const TempoChange& change : tempos) {
        // Later changes cannot matter, and stopping here keeps endTick - tick from wrapping below
        // zero.
        if (change.tick >= endTick) break;
        microseconds += static_cast<long double>(change.tick - tick) * tempo / ticksPerQuarter;
        tick = change.tick;
        tempo = change.microsecondsPerQuarter;
    }
    return microseconds + static_cast<long double>(endTick - tick) * tempo / ticksPerQuarter;
}

// Ticks per second of an SMPTE division (high byte: minus the frame rate; low byte: ticks per frame).
std::optional<long double> SmpteTicksPerSecond(std::uint32_t division) {
    // For example, 0xE728 has the high byte 231, so 256 - 231 = 25 frames a second; its low byte
    // is 40, which makes 1000 ticks a second.
    const int framesPerSecond = 256 - static_cast<int>(division >> 8);
    const auto ticksPerFrame = static_cast<int>(division & 0xFF);
    if (ticksPerFrame == 0) return std::nullopt;
    switch (framesPerSecond) {
    case 24:
    case 25:
    case 30:
        return static_cast<long double>(framesPerSecond) * ticksPerFrame;
    case 29:
        return 29.97L * ticksPerFrame;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<int> MidiLength::Of(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    const auto id = reader.BigEndian(4);
    const auto headerLength = reader.BigEndian(4);
    if (!id || *id != 0x4D546864 || !headerLength || *headerLength < kFileHeaderSize) return std::nullopt; // "MThd"
    const auto format = reader.BigEndian(2);
    const auto trackCount = reader.BigEndian(2);
    const auto division = reader.BigEndian(2);
    // Testing division covers all three reads: once the bytes run out, the later reads fail too.
    if (!division || *format > 2 || *trackCount == 0 || *division == 0) return std::nullopt;
    if (!reader.Skip(*headerLength - kFileHeaderSize)) return std::nullopt;
    const bool smpte = (*division & 0x8000) != 0;
    std::optional<long double> ticksPerSecond;
    if (smpte && !(ticksPerSecond = SmpteTicksPerSecond(*division))) return std::nullopt;

    std::vector<TempoChange> tempos;
    std::uint64_t endTick = 0;
    bool anyTrack = false;
    // With eight bytes left both reads below succeed, so their results are used unchecked. The
    // header's track count does not limit the loop.
    while (reader.Left() >= kChunkHeaderSize) {
        const auto chunk = reader.BigEndian(4);
        const auto length = reader.BigEndian(4);
        const auto data = reader.Take(*length);
        if (*chunk != 0x4D54726B) continue; // Chunks other than "MTrk" are for other programs.
        const auto trackEnd = ReadTrack(data, tempos);
        if (!trackEnd) return std::nullopt;
        // Tracks are taken to start together at tick 0, so the longest one sets the length.
        endTick = std::max(endTick, *trackEnd);
        anyTrack = true;
    }
    if (!anyTrack) return std::nullopt;

    long double microseconds = 0;
    if (smpte) {
        microseconds = static_cast<long double>(endTick) * 1e6L / *ticksPerSecond;
    } else {
        // Changes at one tick keep their order in the file: the last of them holds.
        std::stable_sort(tempos.begin(), tempos.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        microseconds = QuarterTimeOf(endTick, *division, tempos);
    }
    const long double milliseconds = std::round(microseconds / 1000);
    // The limit is tested before the cast, because converting a value beyond the range of int is
    // undefined.
    return milliseconds >= static_cast<long double>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
}

std::optional<int> MidiLength::OfFile(const std::string& path, std::string& problem) {
    const auto bytes = FileGuard::ReadWhole(path, FileKind::Sound, problem);
    if (!bytes) return std::nullopt;
    const auto length = Of(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!length) problem = "not a MIDI file (no readable header and tracks)";
    return length;
}

} // namespace platform
