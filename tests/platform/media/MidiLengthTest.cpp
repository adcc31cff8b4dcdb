#include "engine/platform/media/MidiLength.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes BigEndian(std::uint32_t value, int count) {
    Bytes out;
    for (int shift = (count - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
    return out;
}

Bytes Chunk(const char* id, const Bytes& data) {
    Bytes out(id, id + 4);
    Append(out, BigEndian(static_cast<std::uint32_t>(data.size()), 4));
    Append(out, data);
    return out;
}

Bytes Header(int format, int tracks, std::uint32_t division) {
    Bytes data = BigEndian(static_cast<std::uint32_t>(format), 2);
    Append(data, BigEndian(static_cast<std::uint32_t>(tracks), 2));
    Append(data, BigEndian(division, 2));
    return Chunk("MThd", data);
}

Bytes File(const Bytes& header, const std::vector<Bytes>& tracks) {
    Bytes out = header;
    for (const Bytes& track : tracks) Append(out, Chunk("MTrk", track));
    return out;
}

// Events: a delta (one or more variable-length bytes) then the event's bytes.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
Bytes Tempo(Bytes delta, std::uint32_t microsecondsPerQuarter) {
    Bytes out = std::move(delta);
    Append(out, {0xFF, 0x51, 0x03});
    Append(out, BigEndian(microsecondsPerQuarter, 3));
    return out;
}
Bytes Track(const std::vector<Bytes>& events) {
    Bytes out;
    for (const Bytes& event : events) Append(out, event);
    return out;
}

TEST(MidiLength, AddsTheTicksUpThroughTheTempoMap) {
    const struct {
        const char* name;
        Bytes file;
        std::optional<int> ms;
    } cases[] = {
        // 480 ticks per quarter at the default 120 beats a minute: a quarter is 500 ms.
        {"default tempo", File(Header(0, 1, 480), {Track({{0x00, 0x90, 60, 100}, {0x83, 0x60, 0x80, 60, 0}, kEnd})}),
         500},
        // One quarter at 1 s, then (from tick 480) two quarters at 0.25 s.
        {"tempo change", File(Header(0, 1, 480), {Track({Tempo({0x00}, 1000000), {0x00, 0x90, 60, 100},
                                                         Tempo({0x83, 0x60}, 250000), {0x87, 0x40, 0x80, 60, 0},
                                                         kEnd})}),
         1500},
        // Running status: the note-offs and the second note-on carry no status byte.
        {"running status", File(Header(0, 1, 96), {Track({{0x00, 0x90, 60, 100}, {0x60, 60, 0}, {0x00, 64, 100},
                                                          {0x81, 0x40, 64, 0}, kEnd})}),
         1500},
        // Format 1: the tempo track sets 0.6 s a quarter for the longer second track (4 quarters).
        {"tempo track and two tracks",
         File(Header(1, 3, 100), {Track({Tempo({0x00}, 600000), kEnd}),
                                  Track({{0x00, 0x90, 60, 100}, {0x64, 0x80, 60, 0}, kEnd}),
                                  Track({{0x00, 0xC0, 5}, {0x00, 0x91, 62, 90}, {0x83, 0x10, 0x81, 62, 0}, kEnd})}),
         2400},
        // A tempo change in the second track holds for the first track too.
        {"tempo from another track",
         File(Header(1, 2, 100), {Track({{0x00, 0x90, 60, 100}, {0x81, 0x48, 0x80, 60, 0}, kEnd}),
                                  Track({Tempo({0x64}, 1000000), kEnd})}),
         1500},
        // The delta of the end-of-track event counts: silence before the end is part of the piece.
        {"delta before the end", File(Header(0, 1, 100), {Track({{0x00, 0x90, 60, 100}, {0x64, 0x80, 60, 0},
                                                                 {0x64, 0xFF, 0x2F, 0x00}})}),
         1000},
        // Meta text and system exclusive events are skipped; running status lasts across them.
        {"meta and sysex", File(Header(0, 1, 100), {Track({{0x00, 0xFF, 0x03, 0x03, 'a', 'b', 'c'},
                                                           {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7},
                                                           {0x00, 0x90, 60, 100},
                                                           {0x00, 0xFF, 0x01, 0x01, 'x'},
                                                           {0x64, 60, 0},
                                                           kEnd})}),
         500},
        // SMPTE: 25 frames a second of 40 ticks; the tempo does not apply.
        {"SMPTE division", File(Header(0, 1, 0xE728), {Track({Tempo({0x00}, 1000000), {0x00, 0x90, 60, 100},
                                                               {0x87, 0x68, 0x80, 60, 0}, kEnd})}),
         1000},
        // A chunk of another kind between the tracks, and a track without its end event.
        {"alien chunk, no end event",
         [] {
             Bytes file = Header(0, 1, 100);
             Append(file, Chunk("XFIH", {1, 2, 3}));
             Append(file, Chunk("MTrk", {0x00, 0x90, 60, 100, 0x81, 0x48, 0x80, 60, 0}));
             return file;
         }(),
         1000},
        {"no header", Chunk("MTrk", kEnd), std::nullopt},
        {"empty", {}, std::nullopt},
        {"header only", Header(0, 1, 96), std::nullopt},
        {"no tracks declared", File(Header(0, 0, 96), {kEnd}), std::nullopt},
        {"division 0", File(Header(0, 1, 0), {kEnd}), std::nullopt},
        {"format 3", File(Header(3, 1, 96), {kEnd}), std::nullopt},
        {"SMPTE rate 23", File(Header(0, 1, 0xE928), {kEnd}), std::nullopt},
        {"short header", Chunk("MThd", {0, 0, 0, 1}), std::nullopt},
        {"data byte first", File(Header(0, 1, 96), {Track({{0x00, 60, 100}, kEnd})}), std::nullopt},
        {"meta longer than the chunk", File(Header(0, 1, 96), {Track({{0x00, 0xFF, 0x03, 0x40, 'a'}})}), std::nullopt},
        {"endless variable length", File(Header(0, 1, 96), {Track({{0x80, 0x80, 0x80, 0x80, 0x00}, kEnd})}),
         std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(MidiLength::Of(entry.file), entry.ms);
    }
}

// A length beyond what milliseconds in an int hold is the largest one, not a wrapped one.
TEST(MidiLength, ClampsAnEnormousLength) {
    std::vector<Bytes> events = {Tempo({0x00}, 0xFFFFFF)};
    for (int i = 0; i < 200; ++i) events.push_back({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
    events.push_back(kEnd);
    EXPECT_EQ(MidiLength::Of(File(Header(0, 1, 1), {Track(events)})), INT_MAX);
}

} // namespace
} // namespace platform
