#pragma once
// The voices that play sound effects, mixed into one stereo float stream. The mix is pulled by the
// sound device's thread, by a test (capture), or, with no device, advanced silently by the clock so
// voices still end in time (the steady clock, or the frame clock of a driven run).

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class EffectDevice;
class StreamVoice;

class EffectMixer {
public:
    /// Voices that play at once; a play when all are busy takes the oldest one.
    static constexpr int VOICES = 32;

    /// How the mix is consumed.
    enum class Output {
        Device,  ///< the sound device pulls it (silent clocked when there is none)
        Silent,  ///< nothing is heard; voices advance with the steady clock
        Frames,  ///< nothing is heard; voices advance with the frame clock (FrameClock.h)
        Capture, ///< voices advance only when a test calls Render
    };

    /// The process's mixer, made on first use (the device opens with the first Play). Any thread.
    static EffectMixer& Instance();

    EffectMixer();
    ~EffectMixer();
    EffectMixer(const EffectMixer&) = delete;
    EffectMixer& operator=(const EffectMixer&) = delete;

    /// Opens the sound device if the output is Device and it was not tried yet; with none, writes the
    /// "no sound device" line (once per process). A sound calls it when it loads, so that its first
    /// play does not wait for the device. Main thread.
    void Prepare();

    /// Starts `frames` stereo frames of `samples` (interleaved, at SoundDecoder::RATE) on a voice and
    /// returns its id (positive, never reused), or -1 when `frames` is 0. `owner` names the sound for
    /// StopOwner. `volume` 0..1, `pan` -1 (left) .. 1 (right), `pitch` > 0 (2: an octave up, half as
    /// long). The samples must stay valid until the voice ends or StopOwner returns. Any thread; never
    /// waits for a mix (the device's thread mixes from a copy of the voices).
    int Play(const float* samples, std::size_t frames, const void* owner, double volume, double pan, double pitch);

    void Stop(int id);
    void SetVolume(int id, double volume);
    bool IsPlaying(int id);
    void StopAll();
    /// Stops every voice of `owner`; when it returns no voice reads its samples any more (it waits for a
    /// mix under way).
    void StopOwner(const void* owner);
    /// The gain over all effects, 0..1.
    void SetMasterVolume(double volume);

    /// The voices playing now.
    int CountPlaying();

    /// Whether the mix is heard or captured: a streamed sound mixed now is not lost (the device is
    /// open, or the output is Capture). Main thread.
    bool MixesStreams();
    /// Mixes `stream` from the next mix on, at full gain beside the effects (the effects' volume does
    /// not apply to it). Any thread.
    void AddStream(StreamVoice& stream);
    /// Stops mixing `stream`; when it returns no mix reads it any more (it waits for a mix under way).
    void RemoveStream(StreamVoice& stream);

    /// Mixes the next `frames` frames into `out` (2 floats a frame) and advances the voices. The
    /// device's thread calls it; tests call it in Capture. Any thread, one at a time.
    void Render(float* out, std::size_t frames);

    /// Chooses how the mix is consumed from now on (see Output); closes the device unless Device.
    /// Main thread.
    void SetOutput(Output output);
    Output GetOutput();

private:
    struct Voice {
        int id = 0; // 0: free
        const void* owner = nullptr;
        const float* samples = nullptr;
        std::size_t frames = 0;
        double position = 0.0;
        double step = 1.0;
        float volume = 1.0F;
        float left = 1.0F;
        float right = 1.0F;
    };

    Voice* Find(int id);
    Voice& FreeOrOldest();
    void CatchUp();
    void OpenDevice();
    void Advance(std::size_t frames);
    static void MixVoice(Voice& voice, float* out, std::size_t frames);
    std::int64_t ClockNanoseconds() const;

    std::mutex mutex;
    std::condition_variable mixDone;
    bool mixing = false;
    std::array<Voice, VOICES> voices{};
    std::vector<StreamVoice*> streams;
    // The streams of the mix under way; only Render touches it, so its room is kept between mixes.
    std::vector<StreamVoice*> rendering;
    int nextId = 1;
    float master = 1.0F;
    Output output = Output::Device;
    bool deviceTried = false;
    // Without a device: the clock time the silent mix started at, and the frames advanced since.
    std::int64_t clockStart = 0;
    std::int64_t clockFrames = 0;
    // Last: closed first, so the device thread stops before the voices go.
    std::unique_ptr<EffectDevice> device;
};

} // namespace platform
