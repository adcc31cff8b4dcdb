#pragma once
// A PulseAudio server of the test's own, with one null sink, and a recorder of that sink's monitor:
// the sound a program plays, as the server mixed it, without a sound card.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"

namespace testing_support {

class TestSoundServer {
public:
    /// Starts the server in a fresh folder and points PULSE_SERVER at it (and SDL_AUDIODRIVER at
    /// PulseAudio), so sound opened from now on in this process plays there. Call before the first sound
    /// of the process. Started() tells.
    TestSoundServer();
    /// Ends the server (by its process id), unsets PULSE_SERVER and restores SDL_AUDIODRIVER.
    ~TestSoundServer();
    TestSoundServer(const TestSoundServer&) = delete;
    TestSoundServer& operator=(const TestSoundServer&) = delete;

    bool Started() const { return started; }
    /// The server's process id (for its CPU time), or -1.
    pid_t Id() const { return server ? server->Id() : -1; }

    /// The sink's rate and channels (48 kHz stereo, 16-bit samples).
    static constexpr int RATE = 48000;

private:
    std::filesystem::path folder;
    std::optional<e2e::Process> server;
    std::optional<std::string> previousDriver;
    bool started = false;
};

/// Records the null sink's monitor while it lives, as interleaved stereo 16-bit samples.
class SinkRecorder {
public:
    SinkRecorder();
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    /// Waits until the first recorded buffer arrived (the recorder is running), up to `limit`.
    bool WaitUntilRecording(std::chrono::milliseconds limit);
    /// Waits until `frames` frames at least have been recorded, up to `limit`.
    bool WaitForFrames(std::size_t frames, std::chrono::milliseconds limit);
    /// The samples recorded so far.
    std::vector<std::int16_t> Samples() const;
    /// When the recorded frame `frame` arrived here: the arrival of the buffer that held it, less the
    /// frames after it in that buffer. Nothing when it has not been recorded yet.
    std::optional<std::chrono::steady_clock::time_point> ArrivalOf(std::size_t frame) const;

private:
    struct Pipeline;
    static void OnSample(void* sink, void* self);

    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::int16_t> samples;
    std::size_t buffers = 0;
    // Per buffer: the frame count after it, and when it arrived.
    std::vector<std::pair<std::size_t, std::chrono::steady_clock::time_point>> arrivals;
    std::unique_ptr<Pipeline> pipeline;
};

} // namespace testing_support
