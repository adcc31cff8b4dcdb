// Effects and Audio on a real sound server: a PulseAudio server with a null sink, started here, whose
// monitor is recorded from well before the first play. Latency is from just before the Play call to the
// arrival of the first non-silent recorded sample; it includes the recording path's own delay, so it is
// an upper bound. Prints medians and maxima; exits 1 when the server cannot start. An argument runs one
// part: "effects", "audio", "stuck" (Audio's plays whose end never comes), "cpu" (the CPU cost of
// effects, measured without the recorder) or "open" (the cost of opening Audio objects and playing them).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/events/Callable.h"
#include "engine/media/Audio.h"
#include "engine/media/SoundEffect.h"
#include "tests/media/TestSoundServer.h"
#include "tests/support/PostedMessagePump.h"
#include "tests/support/TestSounds.h"
#include "tests/support/TestWav.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::SinkRecorder;
using testing_support::TestSoundServer;

constexpr int RATE = TestSoundServer::RATE;
constexpr int RAMP_FRAMES = 300;
constexpr int STEP = 100;

// Frame k < RAMP_FRAMES holds (k + 1) * STEP, then the top value for the rest: the first sample heard
// tells how many frames were lost before it.
void WriteClick(const std::filesystem::path& path, int frames) {
    std::vector<std::int16_t> samples;
    for (int k = 0; k < frames; ++k) {
        const auto value = static_cast<std::int16_t>((std::min(k, RAMP_FRAMES - 1) + 1) * STEP);
        samples.push_back(value);
        samples.push_back(value);
    }
    testing_support::WriteStereoWav(path, RATE, samples);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Max(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// Waits until the recording holds `silence` frames of silence at its end (after everything heard).
void WaitForSilence(SinkRecorder& recorder, std::size_t silence) {
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        const std::vector<std::int16_t> samples = recorder.Samples();
        const std::size_t frames = samples.size() / 2;
        std::size_t quiet = 0;
        while (quiet < frames && samples[2 * (frames - 1 - quiet)] == 0) ++quiet;
        if (quiet >= silence) return;
        recorder.WaitForFrames(frames + 256, 1s);
    }
}

struct Heard {
    double latencyMs;
    int lostFrames;
};

// The first non-silent frame from `from` on, with when it arrived, waiting up to 2 s for it.
std::optional<Heard> FirstHeard(SinkRecorder& recorder, std::size_t from, Clock::time_point played) {
    const auto deadline = Clock::now() + 2s;
    std::size_t scanned = from;
    while (Clock::now() < deadline) {
        const std::vector<std::int16_t> samples = recorder.Samples();
        for (; scanned < samples.size() / 2; ++scanned) {
            if (samples[2 * scanned] == 0) continue;
            const auto arrived = recorder.ArrivalOf(scanned);
            return Heard{Ms(*arrived - played), samples[2 * scanned] / STEP - 1};
        }
        recorder.WaitForFrames(scanned + 64, 100ms);
    }
    return std::nullopt;
}

double ProgramCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// This program's CPU time and the server's.
double CpuSeconds(pid_t server) {
    double seconds = ProgramCpuSeconds();
    std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
    std::string field;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i == 14 || i == 15) seconds += std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return seconds;
}

void Report(const char* what, const std::vector<double>& values, const char* unit) {
    std::printf("%-58s median %8.3f %s  max %8.3f %s  (n=%zu)\n", what, Median(values), unit, Max(values), unit,
                values.size());
}

void EffectLatency(SinkRecorder& recorder, const std::filesystem::path& folder) {
    const auto click = SoundEffect::Load(String((folder / "click.wav").wstring().c_str()));
    if (!click) return;
    std::vector<double> latencies, calls, lost;
    for (int play = 0; play < 20; ++play) {
        WaitForSilence(recorder, RATE / 20);
        const std::size_t from = recorder.Samples().size() / 2;
        const auto before = Clock::now();
        const int id = click->Play();
        calls.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        const auto heard = FirstHeard(recorder, from, before);
        if (id < 0 || !heard) {
            std::printf("effect play %d not heard\n", play);
            continue;
        }
        latencies.push_back(heard->latencyMs);
        lost.push_back(heard->lostFrames);
    }
    Report("effect: Play to first sample recorded (first play included)", latencies, "ms");
    std::printf("%-58s %.3f ms\n", "effect: first play after loading", latencies.empty() ? 0.0 : latencies[0]);
    Report("effect: frames lost at the start", lost, "frames");
    Report("effect: Play call (while the device runs)", calls, "us");

    std::vector<double> many;
    for (int i = 0; i < 10000; ++i) {
        const auto before = Clock::now();
        click->Play(0.0);
        many.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    GameEngine::Instance()->StopAllVoices();
    Report("effect: Play call, 10000 calls", many, "us");
    std::sort(many.begin(), many.end());
    std::printf("%-58s %.3f us\n", "effect: Play call, 10000 calls, 99.9th percentile", many[many.size() * 999 / 1000]);
}

void EffectBurst(SinkRecorder& recorder, const std::filesystem::path& folder) {
    const auto note = SoundEffect::Load(String((folder / "note.wav").wstring().c_str()));
    if (!note) return;
    WaitForSilence(recorder, RATE / 20);
    const std::size_t from = recorder.Samples().size() / 2;
    std::vector<int> ids;
    const auto start = Clock::now();
    for (int i = 0; i < GameEngine::VOICES; ++i) {
        ids.push_back(note->Play(1.0 / GameEngine::VOICES));
        std::this_thread::sleep_until(start + std::chrono::microseconds(3000 * (i + 1)));
    }
    const double spread = Ms(Clock::now() - start);
    const auto alive =
        std::count_if(ids.begin(), ids.end(), [](int id) { return GameEngine::Instance()->IsVoicePlaying(id); });
    WaitForSilence(recorder, RATE / 20);
    const std::vector<std::int16_t> samples = recorder.Samples();
    std::size_t first = 0, last = 0;
    for (std::size_t i = from; i < samples.size() / 2; ++i) {
        if (samples[2 * i] == 0) continue;
        if (first == 0) first = i;
        last = i;
    }
    std::printf("burst: 32 plays over %.1f ms, %ld still playing after the last, heard for %.1f ms (expected %.1f)\n",
                spread, static_cast<long>(alive), 1000.0 * static_cast<double>(last - first + 1) / RATE,
                spread - 3.0 + note->GetLength() * 1000.0);
}

// Silent and busy spans in turn, so that the machine's other load falls on both alike.
void EffectCpu(pid_t server, const std::filesystem::path& folder) {
    const auto click = SoundEffect::Load(String((folder / "click.wav").wstring().c_str()));
    if (!click) return;
    constexpr auto SPAN = 5s;
    const double seconds = std::chrono::duration<double>(SPAN).count();
    std::vector<double> silent, busy, above, programAbove;
    for (int round = 0; round < 4; ++round) {
        const double silentStart = CpuSeconds(server);
        const double silentProgram = ProgramCpuSeconds();
        std::this_thread::sleep_for(SPAN);
        silent.push_back((CpuSeconds(server) - silentStart) / seconds);
        const double silentProgramRate = (ProgramCpuSeconds() - silentProgram) / seconds;
        const double busyStart = CpuSeconds(server);
        const double busyProgram = ProgramCpuSeconds();
        const auto start = Clock::now();
        for (int i = 0; Clock::now() - start < SPAN; ++i) {
            click->Play();
            std::this_thread::sleep_until(start + 50ms * (i + 1));
        }
        busy.push_back((CpuSeconds(server) - busyStart) / seconds);
        programAbove.push_back((ProgramCpuSeconds() - busyProgram) / seconds - silentProgramRate);
        above.push_back(busy.back() - silent.back());
    }
    Report("CPU-s/s, program and server, device open, silent", silent, "");
    Report("CPU-s/s, one effect every 50 ms", busy, "");
    Report("CPU-s/s above silent", above, "");
    Report("CPU-s/s above silent, the program alone", programAbove, "");
}

class EndListener : public Callable {
public:
    void HandleAction(Caller*) override { ++ends; }
    int ends = 0;
};

void AudioLatency(SinkRecorder& recorder, const std::filesystem::path& folder) {
    testing_support::PostedMessagePump pump;
    std::vector<double> firsts, later, lost;
    for (int run = 0; run < 5; ++run) {
        Audio audio(String((folder / "click.wav").wstring().c_str()));
        EndListener listener;
        audio.AddListener(&listener);
        std::this_thread::sleep_for(1s); // open for a while before the first play
        for (int play = 0; play < 4; ++play) {
            WaitForSilence(recorder, RATE / 20);
            const std::size_t from = recorder.Samples().size() / 2;
            const int ends = listener.ends;
            const auto before = Clock::now();
            audio.Play();
            audio.SendNextCommand();
            const auto heard = FirstHeard(recorder, from, before);
            pump.Until([&] { return listener.ends > ends; }, 5s);
            if (!heard) {
                std::printf("audio run %d play %d not heard\n", run, play);
                continue;
            }
            (play == 0 ? firsts : later).push_back(heard->latencyMs);
            lost.push_back(heard->lostFrames);
        }
    }
    Report("Audio: first play, 1 s after opening", firsts, "ms");
    Report("Audio: later plays", later, "ms");
    Report("Audio: frames lost at the start", lost, "frames");
}

// Ten runs of 60 plays at 200 ms intervals, as a game's trigger would: a play while the last still
// sounds is ignored. A run is stuck when its Audio stays playing for 2 s.
void AudioStuck(const std::filesystem::path& folder) {
    testing_support::PostedMessagePump pump;
    int stuck = 0;
    int plays = 0;
    for (int run = 0; run < 10; ++run) {
        Audio audio(String((folder / "note.wav").wstring().c_str()));
        EndListener listener;
        audio.AddListener(&listener);
        const auto start = Clock::now();
        auto lastStart = start;
        bool runStuck = false;
        for (int trigger = 0; trigger < 60 && !runStuck; ++trigger) {
            if (!audio.IsPlaying()) {
                audio.Play();
                lastStart = Clock::now();
                ++plays;
            }
            pump.Until(
                [&] {
                    audio.SendNextCommand();
                    return false;
                },
                std::chrono::duration_cast<std::chrono::milliseconds>(start + 200ms * (trigger + 1) - Clock::now()));
            runStuck = audio.IsPlaying() && Clock::now() - lastStart > 2s;
        }
        if (runStuck) ++stuck;
    }
    std::printf("Audio: %d of 10 runs of 60 triggers at 200 ms stuck playing (%d plays)\n", stuck, plays);
}

// A line of /proc/self/status, as a number ("Threads", "VmRSS" in kB).
long StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

// 32 objects opened one after another on the main thread, then each played once (the first play wakes
// a pipeline, which is where a server stream was made), as a game loading its sounds would.
void AudioOpen(const std::filesystem::path& folder) {
    testing_support::PostedMessagePump pump;
    constexpr int OBJECTS = 32;
    std::vector<std::unique_ptr<Audio>> audios;
    std::vector<double> opens, firstPlays;
    const long threadsBefore = StatusField("Threads");
    const long rssBefore = StatusField("VmRSS");
    for (int i = 0; i < OBJECTS; ++i) {
        const auto before = Clock::now();
        audios.push_back(std::make_unique<Audio>(String((folder / "click.wav").wstring().c_str())));
        opens.push_back(Ms(Clock::now() - before));
    }
    const long threadsOpen = StatusField("Threads");
    for (auto& audio : audios) {
        audio->Play();
        const auto before = Clock::now();
        audio->SendNextCommand();
        firstPlays.push_back(Ms(Clock::now() - before));
    }
    pump.Until([] { return false; }, 300ms);
    Report("Audio: open, one object", opens, "ms");
    Report("Audio: first play's command, one object", firstPlays, "ms");
    std::printf("Audio: %d objects: %.3f MB and %ld threads each open, %ld threads each after a play\n", OBJECTS,
                static_cast<double>(StatusField("VmRSS") - rssBefore) / 1024.0 / OBJECTS,
                (threadsOpen - threadsBefore) / OBJECTS, (StatusField("Threads") - threadsBefore) / OBJECTS);
}

} // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    TestSoundServer server;
    if (!server.Started()) {
        std::fprintf(stderr, "sound bench: pulseaudio did not start\n");
        return 1;
    }
    const std::filesystem::path folder = testing_support::MakeTestFolder("sound-bench");
    WriteClick(folder / "click.wav", RATE / 50);
    WriteClick(folder / "note.wav", RATE / 5);
    if (only == "stuck") {
        // A null sink that nobody reads may stop pulling its streams; recorded, it keeps a device's pace.
        SinkRecorder recorder;
        if (!recorder.WaitUntilRecording(10s)) return 1;
        AudioStuck(folder);
        return 0;
    }
    if (only == "open") {
        AudioOpen(folder);
        return 0;
    }
    if (only == "cpu") {
        // Without the recorder, whose own cost would hide the effects'.
        EffectCpu(server.Id(), folder);
        return 0;
    }
    SinkRecorder recorder;
    if (!recorder.WaitUntilRecording(10s)) return 1;
    recorder.WaitForFrames(RATE / 2, 10s);
    if (only.empty() || only == "effects") {
        EffectLatency(recorder, folder);
        EffectBurst(recorder, folder);
    }
    if (only.empty() || only == "audio") {
        AudioLatency(recorder, folder);
        AudioStuck(folder);
    }

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
