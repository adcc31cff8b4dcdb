/*
 * Keeps a fixed set of voices and adds them, with the registered streams, into stereo buffers.
 * Play claims a voice under the mutex. Its position then moves in one of two ways: Render moves it
 * when a device or a capture pulls the mix, and otherwise CatchUp moves it by elapsed clock time
 * when Play, IsPlaying or CountPlaying is called. Render mixes outside the lock and writes
 * positions back by voice id, while the mixing flag lets StopOwner and RemoveStream wait for a mix
 * under way.
 */
#include "engine/platform/sound/EffectMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/FrameClock.h"
#include "engine/platform/sound/EffectDevice.h"
#include "engine/platform/sound/SoundDecoder.h"
#include "engine/platform/sound/SoundDevicePresence.h"
#include "engine/platform/sound/StreamVoice.h"

namespace platform {

namespace {
constexpr std::int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;

float Clamp01(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }
} // namespace

EffectMixer& EffectMixer::Instance() {
    static EffectMixer mixer;
    return mixer;
}

// Defined here, where EffectDevice is a complete type, because the unique_ptr member needs its
// destructor.
EffectMixer::EffectMixer() = default;

EffectMixer::~EffectMixer() { device.reset(); }

void EffectMixer::Prepare() {
    if (output != Output::Device || deviceTried) return;
    // Set before the outcome is known, so a failed open is not repeated by later calls until
    // SetOutput(Output::Device) clears it.
    deviceTried = true;
    device = EffectDevice::Open(*this);
    if (!device) {
        NoteNoSoundDevice();
        const std::lock_guard lock(mutex);
        clockStart = ClockNanoseconds();
        clockFrames = 0;
    }
}

int EffectMixer::Play(const float* samples, std::size_t frames, const void* owner, double volume, double pan,
                      double pitch) {
    if (frames == 0 || samples == nullptr) return -1;
    const double balance = std::clamp(pan, -1.0, 1.0);
    const std::lock_guard lock(mutex);
    // Catching up first frees voices that have ended, and keeps the new voice from being advanced
    // by time that passed before it started.
    CatchUp();
    Voice& voice = FreeOrOldest();
    voice = Voice{nextId++,
                  owner,
                  samples,
                  frames,
                  0.0,
                  pitch,
                  Clamp01(volume),
                  static_cast<float>(balance > 0.0 ? 1.0 - balance : 1.0),
                  static_cast<float>(balance < 0.0 ? 1.0 + balance : 1.0)};
    return voice.id;
}

// Does not wait: a mix under way goes on reading the samples through its copy of the voice, so use
// StopOwner before freeing them. An id that has ended does nothing.
void EffectMixer::Stop(int id) {
    const std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) *voice = Voice{};
}

void EffectMixer::SetVolume(int id, double volume) {
    const std::lock_guard lock(mutex);
    if (Voice* voice = Find(id)) voice->volume = Clamp01(volume);
}

bool EffectMixer::IsPlaying(int id) {
    const std::lock_guard lock(mutex);
    CatchUp();
    return Find(id) != nullptr;
}

void EffectMixer::StopAll() {
    const std::lock_guard lock(mutex);
    voices.fill(Voice{});
}

void EffectMixer::StopOwner(const void* owner) {
    std::unique_lock lock(mutex);
    for (Voice& voice : voices) {
        if (voice.id != 0 && voice.owner == owner) voice = Voice{};
    }
    // The voices were cleared first, so the next mix cannot copy them, and this wait outlasts the
    // copy of the current one. Waiting releases the mutex, which Render needs to finish.
    mixDone.wait(lock, [&] { return !mixing; });
}

void EffectMixer::SetMasterVolume(double volume) {
    const std::lock_guard lock(mutex);
    master = Clamp01(volume);
}

int EffectMixer::CountPlaying() {
    const std::lock_guard lock(mutex);
    CatchUp();
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.id != 0; }));
}

bool EffectMixer::MixesStreams() {
    const std::lock_guard lock(mutex);
    return output == Output::Capture || (output == Output::Device && device);
}

void EffectMixer::AddStream(StreamVoice& stream) {
    const std::lock_guard lock(mutex);
    if (std::find(streams.begin(), streams.end(), &stream) == streams.end()) streams.push_back(&stream);
}

// Must not be called from within a stream's MixInto, for instance by its end handler: mixing is
// set there, and the wait would never end.
void EffectMixer::RemoveStream(StreamVoice& stream) {
    std::unique_lock lock(mutex);
    std::erase(streams, &stream);
    mixDone.wait(lock, [&] { return !mixing; });
}

// The voices are mixed from a copy, outside the lock, so that a Play never waits for a mix; only
// StopOwner waits, for the mix that may still read the owner's samples.
void EffectMixer::Render(float* out, std::size_t frames) {
    std::fill(out, out + frames * SoundDecoder::CHANNELS, 0.0F);
    std::array<Voice, VOICES> mixed;
    {
        const std::lock_guard lock(mutex);
        mixed = voices;
        rendering = streams;
        for (Voice& voice : mixed) {
            // Applied to the copy only, so the stored volume stays as set and a new master gain
            // also reaches voices already playing.
            voice.volume *= master;
        }
        mixing = true;
    }
    for (Voice& voice : mixed) {
        if (voice.id != 0) MixVoice(voice, out, frames);
    }
    for (StreamVoice* stream : rendering) {
        stream->MixInto(out, frames);
    }
    const std::lock_guard lock(mutex);
    // Only the position is copied back, so a SetVolume made during the mix survives. The lookup
    // goes by id, not by slot, since another Play may have taken the slot.
    for (const Voice& after : mixed) {
        if (after.id == 0) continue;
        Voice* voice = Find(after.id);
        if (!voice) continue; // stopped or taken meanwhile
        voice->position = after.position;
        if (voice->position >= static_cast<double>(voice->frames)) *voice = Voice{};
    }
    mixing = false;
    mixed.fill(Voice{});
    mixDone.notify_all();
}

void EffectMixer::SetOutput(Output next) {
    std::unique_ptr<EffectDevice> closing;
    {
        const std::lock_guard lock(mutex);
        // Changed before the clock is read, because ClockNanoseconds picks its clock by the output
        // and readings of the two clocks cannot be compared.
        output = next;
        clockStart = ClockNanoseconds();
        clockFrames = 0;
        if (next != Output::Device) closing = std::move(device);
    }
    // Closed outside the lock: closing waits for the device's thread, which takes it.
    closing.reset();
    if (next == Output::Device) deviceTried = false;
}

EffectMixer::Output EffectMixer::GetOutput() {
    const std::lock_guard lock(mutex);
    return output;
}

EffectMixer::Voice* EffectMixer::Find(int id) {
    if (id <= 0) return nullptr;
    for (Voice& voice : voices) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

// Ids grow with every play, so the smallest busy id is the oldest voice.
EffectMixer::Voice& EffectMixer::FreeOrOldest() {
    // Past the first pass of the loop this voice is known to be busy, so the minimum never starts
    // from the id 0 of a free one.
    Voice* oldest = &voices.front();
    for (Voice& voice : voices) {
        if (voice.id == 0) return voice;
        if (voice.id < oldest->id) oldest = &voice;
    }
    return *oldest;
}

std::int64_t EffectMixer::ClockNanoseconds() const {
    if (output == Output::Frames) return FrameClock::Now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Silent outputs advance the voices by the time the clock has moved since the last call.
void EffectMixer::CatchUp() {
    if (output == Output::Capture || (output == Output::Device && device)) return;
    const std::int64_t elapsed = std::max<std::int64_t>(0, ClockNanoseconds() - clockStart);
    // Whole seconds and the remainder are converted apart, as multiplying all the nanoseconds by
    // 48000 would overflow 64 bits after about 53 hours. 1.5 s gives 48000 + 24000 = 72000. The
    // total is counted from clockStart and not from the last call, so rounding does not add up
    // over many short calls.
    const std::int64_t target = elapsed / NANOSECONDS_PER_SECOND * SoundDecoder::RATE +
                                elapsed % NANOSECONDS_PER_SECOND * SoundDecoder::RATE / NANOSECONDS_PER_SECOND;
    if (target <= clockFrames) return;
    Advance(static_cast<std::size_t>(target - clockFrames));
    clockFrames = target;
}

void EffectMixer::Advance(std::size_t frames) {
    for (Voice& voice : voices) {
        if (voice.id == 0) continue;
        voice.position += voice.step * static_cast<double>(frames);
        if (voice.position >= static_cast<double>(voice.frames)) voice = Voice{};
    }
}

// Linear interpolation between neighbouring frames; at pitch 1 the samples are copied exactly.
void EffectMixer::MixVoice(Voice& voice, float* out, std::size_t frames) {
    const float left = voice.volume * voice.left;
    const float right = voice.volume * voice.right;
    const float* data = voice.samples;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto index = static_cast<std::size_t>(voice.position);
        if (index >= voice.frames) break;
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // Position 2.5 gives index 2 and fraction 0.5, halfway between frames 2 and 3. The last
        // frame is blended with itself, so nothing past the data is read.
        const std::size_t next = index + 1 < voice.frames ? index + 1 : index;
        const float l = data[2 * index] + (data[2 * next] - data[2 * index]) * fraction;
        const float r = data[2 * index + 1] + (data[2 * next + 1] - data[2 * index + 1]) * fraction;
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
        voice.position += voice.step;
    }
}

} // namespace platform
