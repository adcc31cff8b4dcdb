/*
 * Passes stereo frames from a writing thread to the mix through a ring buffer. Write blocks while
 * the ring is full, whereas MixInto takes what is there and does not wait for more. Start begins a
 * new epoch, and writes or ends tagged with an earlier one are dropped.
 */
#include "engine/platform/sound/StreamVoice.h"

#include <algorithm>
#include <utility>

#include "engine/platform/sound/SoundDecoder.h"

namespace platform {

namespace {
constexpr std::size_t CHANNELS = SoundDecoder::CHANNELS;
} // namespace

StreamVoice::StreamVoice(EndHandler handler) : onEnd(std::move(handler)), ring(RING_FRAMES * CHANNELS, 0.0F) {}

void StreamVoice::Start(unsigned next) {
    {
        const std::lock_guard lock(mutex);
        epoch = next;
        // Empties the ring without touching its samples. The notify below wakes a Write blocked
        // under the old epoch, which then returns.
        read = written;
        ended = false;
        started = false;
        endReported = false;
        paused = false;
    }
    room.notify_all();
}

void StreamVoice::SetPaused(bool on) {
    const std::lock_guard lock(mutex);
    paused = on;
}

void StreamVoice::Close() {
    {
        const std::lock_guard lock(mutex);
        closed = true;
        read = written;
        endReported = true;
    }
    room.notify_all();
}

void StreamVoice::Write(unsigned tag, const float* samples, std::size_t frames) {
    std::unique_lock lock(mutex);
    while (frames > 0) {
        room.wait(lock, [&] { return closed || tag != epoch || HeldLocked() < RING_FRAMES; });
        if (closed || tag != epoch) return;
        const std::size_t count = std::min(frames, RING_FRAMES - HeldLocked());
        for (std::size_t i = 0; i < count; ++i) {
            // The counters keep growing and wrap only here, when turned into a slot.
            const std::size_t slot = (written + i) % RING_FRAMES * CHANNELS;
            ring[slot] = samples[CHANNELS * i];
            ring[slot + 1] = samples[CHANNELS * i + 1];
        }
        written += count;
        samples += count * CHANNELS;
        frames -= count;
    }
}

void StreamVoice::EndOf(unsigned tag) {
    const std::lock_guard lock(mutex);
    if (tag == epoch) ended = true;
}

void StreamVoice::MixInto(float* out, std::size_t frames) {
    unsigned endedEpoch = 0;
    {
        const std::lock_guard lock(mutex);
        if (paused || closed) return;
        // Holds back until enough is buffered to start smoothly; a sound shorter than that starts
        // once its end is known.
        if (!started && !ended && HeldLocked() < START_FRAMES) return;
        started = true;
        const std::size_t count = std::min(frames, HeldLocked());
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t slot = (read + i) % RING_FRAMES * CHANNELS;
            out[CHANNELS * i] += ring[slot];
            out[CHANNELS * i + 1] += ring[slot + 1];
        }
        read += count;
        if (!ended || endReported || HeldLocked() > 0) {
            if (count > 0) room.notify_all();
            return;
        }
        endReported = true;
        endedEpoch = epoch;
    }
    // Called once per epoch, after the last held frame is mixed, and outside the lock so that the
    // handler may call Start.
    onEnd(endedEpoch);
}

} // namespace platform
