// Audio on real pipelines: opening 3-minute files to a known length, the delay from sending a play to
// the first buffer at the sink, and what SendNextCommand costs the main thread.
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/platform/media/MediaCommands.h"
#include "tests/support/PostedMessagePump.h"
#include "tests/support/TestSounds.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::SoundKind;

// Measures Audio with Google Benchmark, using one set of generated sound files and one message
// pump, both built on first use. Commands are queued on an Audio and go out through
// SendNextCommand, so the timed spans start at that call or at the constructor. The cases that
// play wait for the device to report ready before the first command, and drain the pump at the end
// of each iteration.
constexpr int kThreeMinutesMs = 180000;
// A long MIDI file: 200,000 notes, 1.4 MB.
constexpr int kManyNotes = 200000;

struct Sounds {
    Sounds() : folder(testing_support::MakeTestFolder("audio-bench")) {
        // The chain stops at the first sound that cannot be made and leaves made false, and the
        // benchmarks then skip with an error.
        made = testing_support::MakeTestSound(SoundKind::Wav, kThreeMinutesMs, folder / "long.wav") &&
               testing_support::MakeTestSound(SoundKind::Mp3, kThreeMinutesMs, folder / "long.mp3") &&
               testing_support::MakeTestSound(SoundKind::Midi, kThreeMinutesMs, folder / "long.mid") &&
               testing_support::MakeManyNotesMidi(kManyNotes, folder / "notes.mid");
    }
    ~Sounds() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    String Path(const char* name) const { return String((folder / name).string().c_str()); }

    std::filesystem::path folder;
    bool made = false;
};

const Sounds& TheSounds() {
    // Built once, on the first call, and destroyed at program exit. The benchmarks make that call
    // before their loops, so making the files is not timed.
    static const Sounds sounds;
    return sounds;
}

testing_support::PostedMessagePump& Pump() {
    static testing_support::PostedMessagePump pump;
    return pump;
}

void OpenToLength(benchmark::State& state, const char* file) {
    if (!TheSounds().made) {
        state.SkipWithError("could not make the sounds (sox, lame)");
        return;
    }
    Pump();
    const String path = TheSounds().Path(file);
    double closing = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto audio = std::make_unique<Audio>(path);
        // Only the constructor counts as iteration time; the length check and the close come after
        // the clock is read.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (audio->GetLength() <= 0) state.SkipWithError("did not open");
        const auto closeStart = Clock::now();
        // Destroys the Audio here rather than at the end of the scope, so that its close can be
        // timed separately.
        audio.reset();
        closing += std::chrono::duration<double, std::milli>(Clock::now() - closeStart).count();
    }
    // The destructor's close, which also runs on the main thread.
    state.counters["close_ms"] = closing / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(OpenToLength, Mp3, "long.mp3")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(OpenToLength, Wav, "long.wav")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(OpenToLength, Midi, "long.mid")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(OpenToLength, Midi200kNotes, "notes.mid")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A MIDI file is prepared off the main thread after it opens; the measures of playing start once it is.
void WaitUntilPrepared(const Audio& audio) {
    // Gives up after 60 seconds, so a device that does not get ready cannot hang the run.
    const auto start = Clock::now();
    while (!platform::IsMediaDeviceReady(audio.GetAlias().ToWideText()) &&
           Clock::now() - start < std::chrono::seconds(60)) {
        std::this_thread::yield();
    }
}

// The default sink, with a probe that stamps the first buffer reaching it after each play.
class FirstBuffer {
public:
    FirstBuffer() {
        // The factory and the probe on each sink keep a plain pointer to this object, so it must
        // be made before the Audio it watches and destroyed after it.
        platform::SetMediaAudioSinkFactory([this]() -> void* {
            GstElement* sink = gst_element_factory_make("fakesink", nullptr);
            // With sync on, fakesink waits for each buffer's time on the pipeline clock. The probe
            // on its pad runs before that wait, so it stamps the arrival.
            g_object_set(sink, "sync", TRUE, nullptr);
            GstPad* pad = gst_element_get_static_pad(sink, "sink");
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &FirstBuffer::OnBuffer, this, nullptr);
            gst_object_unref(pad);
            return sink;
        });
    }
    ~FirstBuffer() { platform::SetMediaAudioSinkFactory({}); }
    FirstBuffer(const FirstBuffer&) = delete;
    FirstBuffer& operator=(const FirstBuffer&) = delete;

    void Arm() { armed = true; }
    bool Seen() const { return !armed; }
    Clock::time_point When() const { return when; }

private:
    // Runs on a GStreamer streaming thread while the benchmark thread polls Seen. The time is
    // stored before armed is cleared, so a thread that sees armed false also reads the new time;
    // the other order could hand back an earlier play's stamp.
    static GstPadProbeReturn OnBuffer(GstPad*, GstPadProbeInfo*, gpointer self) {
        auto* probe = static_cast<FirstBuffer*>(self);
        if (probe->armed) {
            probe->when = Clock::now();
            probe->armed = false;
        }
        return GST_PAD_PROBE_OK;
    }
    std::atomic<bool> armed{false};
    std::atomic<Clock::time_point> when{};
};

void PlayToFirstBuffer(benchmark::State& state, const char* file) {
    if (!TheSounds().made) {
        state.SkipWithError("could not make the sounds (sox, lame)");
        return;
    }
    FirstBuffer probe;
    Audio audio(TheSounds().Path(file));
    WaitUntilPrepared(audio);
    const int start = static_cast<int>(state.range(0));
    for (auto _ : state) {
        audio.Play(start, start + 500);
        // Armed before the send, since the buffer can arrive on another thread while
        // SendNextCommand is still running.
        probe.Arm();
        const auto sent = Clock::now();
        audio.SendNextCommand();
        while (!probe.Seen() && Clock::now() - sent < std::chrono::seconds(5)) std::this_thread::yield();
        if (!probe.Seen()) state.SkipWithError("no buffer reached the sink");
        // Measured to the stamp taken at the pad, so the delay of the polling loop does not count.
        state.SetIterationTime(std::chrono::duration<double>(probe.When() - sent).count());
        audio.Stop();
        audio.SendNextCommand();
        Pump().Drain();
    }
}
BENCHMARK_CAPTURE(PlayToFirstBuffer, Mp3, "long.mp3")
    ->Arg(0)
    ->Arg(90000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(PlayToFirstBuffer, Wav, "long.wav")
    ->Arg(0)
    ->Arg(90000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
BENCHMARK_CAPTURE(PlayToFirstBuffer, Midi, "long.mid")
    ->Arg(0)
    ->Arg(90000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The main thread's time in the SendNextCommand that sends the first play of a long MIDI file, once
// it is prepared.
void FirstPlaySendCost(benchmark::State& state, const char* file) {
    if (!TheSounds().made) {
        state.SkipWithError("could not make the sounds (sox, lame)");
        return;
    }
    const String path = TheSounds().Path(file);
    for (auto _ : state) {
        // A fresh Audio each time, so every timed play is the first after opening.
        Audio audio(path);
        WaitUntilPrepared(audio);
        audio.Play(0, 1000);
        const auto start = Clock::now();
        audio.SendNextCommand();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        audio.Stop();
        audio.SendNextCommand();
        Pump().Drain();
    }
}
BENCHMARK_CAPTURE(FirstPlaySendCost, Midi200kNotes, "notes.mid")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One frame's SendNextCommand for each queued command a game sends during play: play, pause, resume,
// volume, stop. Reports each kind's 99th percentile and worst time, in milliseconds.
void SendNextCommandCost(benchmark::State& state, const char* file) {
    if (!TheSounds().made) {
        state.SkipWithError("could not make the sounds (sox, lame)");
        return;
    }
    Audio audio(TheSounds().Path(file));
    WaitUntilPrepared(audio);
    constexpr int kKinds = 5;
    std::vector<double> times[kKinds];
    int start = 1000;
    for (auto _ : state) {
        audio.Play(start, -1);
        audio.Pause();
        audio.Play(0, -1);
        audio.SetVolume(50);
        audio.Stop();
        // Moves the start through the file: 1000, 8000 and so on up to 169000, then 176000 %
        // 170000 = 6000. It stays below 170000, so more than 10 seconds of the 180000 ms remain.
        start = (start + 7000) % 170000;
        // Five commands were queued and five sends follow, so each slot of times belongs to one
        // command, in queue order.
        for (auto& kind : times) {
            const auto before = Clock::now();
            audio.SendNextCommand();
            kind.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        }
        Pump().Drain();
    }
    // Must keep the order in which the loop queues the commands, as the index is the only link
    // between a name and its times.
    const char* names[kKinds] = {"play", "pause", "resume", "volume", "stop"};
    for (int i = 0; i < kKinds; ++i) {
        std::sort(times[i].begin(), times[i].end());
        // With 200 iterations the index is 200 * 99 / 100 = 198, the second largest of the sorted
        // times; back() is the one at 199.
        state.counters[std::string(names[i]) + "_p99_ms"] = times[i][times[i].size() * 99 / 100];
        state.counters[std::string(names[i]) + "_max_ms"] = times[i].back();
    }
    state.SetItemsProcessed(state.iterations() * kKinds);
}
// Without manual time the library's own figure takes in the queueing and the drain, while the
// counters hold the sends alone.
BENCHMARK_CAPTURE(SendNextCommandCost, Mp3, "long.mp3")->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(SendNextCommandCost, Wav, "long.wav")->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(SendNextCommandCost, Midi, "long.mid")->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
