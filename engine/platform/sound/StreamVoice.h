#pragma once
// A sound streamed into the effects' mix: a ring of decoded frames (stereo float at SoundDecoder::RATE)
// filled by a decoder's thread and drained by the mix. A play is named by an epoch; frames and the end
// of a stream tagged with an older epoch are dropped, so nothing of a replaced play is heard. The end of
// a play is reported once, by the mix, when the stream has ended and its last frame has been mixed.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class StreamVoice {
public:
    /// Called on the mix's thread, with no lock held, when the play of `epoch` has been mixed to its end.
    using EndHandler = std::function<void(unsigned epoch)>;

    /// Frames the ring holds: 8192 at 48 kHz is 170 ms decoded ahead.
    static constexpr std::size_t RING_FRAMES = 8192;
    /// Frames held before a play is first mixed (or its whole, when shorter). A decoder fills them far
    /// faster than they play, so this costs little delay and keeps a slow decoder from leaving gaps.
    static constexpr std::size_t START_FRAMES = RING_FRAMES / 2;

    explicit StreamVoice(EndHandler onEnd);
    StreamVoice(const StreamVoice&) = delete;
    StreamVoice& operator=(const StreamVoice&) = delete;

    /// Starts the play of `epoch`: drops every frame held, unpauses, and wakes a writer waiting for room.
    /// Any thread.
    void Start(unsigned epoch);
    /// Holds or continues the mix of the current play; the writer waits while the ring is full. Any thread.
    void SetPaused(bool paused);
    /// Drops what is held and makes every writer return at once, now and later (before the decoder stops).
    void Close();

    /// Copies `frames` frames of the play of `epoch` into the ring, waiting for room; returns early when
    /// the play is replaced or the voice closed. The decoder's thread.
    void Write(unsigned epoch, const float* samples, std::size_t frames);
    /// The play of `epoch` has no frames after those written. The decoder's thread.
    void EndOf(unsigned epoch);

    /// Adds the next `frames` frames into `out` (2 floats a frame), and reports the end when the last
    /// one has been mixed. The mix's thread.
    void MixInto(float* out, std::size_t frames);

private:
    std::size_t HeldLocked() const { return written - read; }

    const EndHandler onEnd;
    std::mutex mutex;
    std::condition_variable room;
    std::vector<float> ring;
    // Frames written and read since the voice was made; their difference is what the ring holds.
    std::size_t written = 0;
    std::size_t read = 0;
    unsigned epoch = 0;
    bool ended = false;
    bool started = false;
    bool endReported = true;
    bool paused = false;
    bool closed = false;
};

} // namespace platform
