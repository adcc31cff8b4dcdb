/*
 * Runs a private PulseAudio server with a null sink as a child process and records that sink's
 * monitor through GStreamer, so a test can examine what was played without a sound card. The
 * server's constructor waits for the socket and then sets the environment, so a recorder must be
 * created after it and destroyed before it. GStreamer's streaming thread appends samples and
 * arrival times under the mutex and wakes the waiting calls; the readers take the same mutex.
 */
#include "tests/media/TestSoundServer.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/TestSounds.h"

namespace testing_support {

namespace {
constexpr auto SERVER_START_LIMIT = std::chrono::seconds(20);
}

// The server ends by itself 10 s after its last client left, should this process die without ending it.
TestSoundServer::TestSoundServer() : folder(MakeTestFolder("sound-server")) {
    const std::string socket = (folder / "native").string();
    // A socket left at this path would end the wait below at once, before the new server listens.
    std::filesystem::remove(socket);
    server = e2e::Process::Start(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=10", "--use-pid-file=no", "--log-level=error",
         "--disallow-exit", "-L", "module-null-sink sink_name=zumvo rate=48000 channels=2 format=s16le", "-L",
         "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
        {{"HOME", folder.string()}, {"XDG_RUNTIME_DIR", folder.string()}, {"PULSE_SERVER", std::nullopt}});
    if (!server) return;
    const auto deadline = std::chrono::steady_clock::now() + SERVER_START_LIMIT;
    // Ends when the socket appears, the server exits or the time is up; only an existing socket
    // counts as started.
    while (!std::filesystem::exists(socket) && server->Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    started = std::filesystem::exists(socket);
    if (!started) return;
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    // The suites run with SDL's silent driver; the engine's mixer is to play on this server.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) previousDriver = driver;
    // Set only after the old value was copied into a string, since getenv's pointer need not
    // survive setenv.
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
}

TestSoundServer::~TestSoundServer() {
    unsetenv("PULSE_SERVER");
    // Without a saved value the variable was absent before a successful start, so it is removed.
    // After a failed start it was never touched and stays as it is.
    if (previousDriver) {
        setenv("SDL_AUDIODRIVER", previousDriver->c_str(), 1);
    } else if (started) {
        unsetenv("SDL_AUDIODRIVER");
    }
    if (server) {
        server->Signal(SIGTERM);
        server->Wait(std::chrono::seconds(5));
    }
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

struct SinkRecorder::Pipeline {
    GstElement* element = nullptr;
    // The NULL state stops the streaming before the reference is released.
    ~Pipeline() {
        if (!element) return;
        gst_element_set_state(element, GST_STATE_NULL);
        gst_object_unref(element);
    }
};

SinkRecorder::SinkRecorder() : pipeline(std::make_unique<Pipeline>()) {
    gst_init(nullptr, nullptr);
    // A small fragment size: the recording follows the sink closely.
    pipeline->element =
        gst_parse_launch("pulsesrc device=zumvo.monitor buffer-time=20000 latency-time=2000 ! "
                         "audio/x-raw,format=S16LE,rate=48000,channels=2 ! appsink name=sink sync=false",
                         nullptr);
    // A recorder without a pipeline stays empty, and its wait calls return false at their limit.
    if (!pipeline->element) return;
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline->element), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* appSink, gpointer self) {
        OnSample(appSink, self);
        return GST_FLOW_OK;
    };
    // Installed before the pipeline plays, so that the first buffer is not missed. The callback
    // gets this recorder's address, which is why the object must stay in place.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    // gst_bin_get_by_name returned a reference of its own; the bin keeps another.
    gst_object_unref(sink);
    gst_element_set_state(pipeline->element, GST_STATE_PLAYING);
}

SinkRecorder::~SinkRecorder() {
    pipeline.reset();
    // The streaming thread that recorded last is joined inside GStreamer, where the race detector does
    // not see it; taking the lock it wrote under orders its last writes before the members go.
    const std::lock_guard lock(mutex);
}

// Called on the streaming thread for each new sample, so the members are changed under the lock.
void SinkRecorder::OnSample(void* sink, void* self) {
    auto* recorder = static_cast<SinkRecorder*>(self);
    GstSample* sample = gst_app_sink_pull_sample(static_cast<GstAppSink*>(sink));
    if (!sample) return;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const std::lock_guard lock(recorder->mutex);
        const auto* first = reinterpret_cast<const std::int16_t*>(map.data);
        // map.size is in bytes: 1920 bytes are 960 values, or 480 stereo frames.
        recorder->samples.insert(recorder->samples.end(), first, first + map.size / sizeof(std::int16_t));
        ++recorder->buffers;
        recorder->arrivals.emplace_back(recorder->samples.size() / 2, std::chrono::steady_clock::now());
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    recorder->arrived.notify_all();
}

bool SinkRecorder::WaitUntilRecording(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    // The condition is tested under the lock before waiting, so a buffer that arrived earlier is
    // not missed.
    return arrived.wait_for(lock, limit, [&] { return buffers > 0; });
}

bool SinkRecorder::WaitForFrames(std::size_t frames, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, limit, [&] { return samples.size() >= 2 * frames; });
}

std::optional<std::chrono::steady_clock::time_point> SinkRecorder::ArrivalOf(std::size_t frame) const {
    const std::lock_guard lock(mutex);
    // Finds the first buffer whose running total exceeds the frame. With totals of 480 and 960,
    // frame 479 is in the first and frame 480 in the second.
    const auto holding = std::upper_bound(arrivals.begin(), arrivals.end(), frame,
                                          [](std::size_t f, const auto& arrival) { return f < arrival.first; });
    if (holding == arrivals.end()) return std::nullopt;
    // Frame 480 in a buffer ending at 960 has 479 frames after it, so its time is the buffer's
    // arrival less about 9.98 ms.
    const auto after = static_cast<long long>(holding->first - frame - 1);
    return holding->second - std::chrono::nanoseconds(after * 1'000'000'000LL / TestSoundServer::RATE);
}

std::vector<std::int16_t> SinkRecorder::Samples() const {
    const std::lock_guard lock(mutex);
    return samples;
}

} // namespace testing_support
