// Audio heard when asked: a first play after a wait, ends that always arrive, and starts that are whole.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/events/Callable.h"
#include "engine/media/Audio.h"
#include "engine/platform/media/MediaCommands.h"
#include "engine/platform/sound/EffectMixer.h"
#include "tests/media/TestSoundServer.h"
#include "tests/support/PostedMessagePump.h"
#include "tests/support/TestSounds.h"
#include "tests/support/TestWav.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int RAMP_FRAMES = 300;
constexpr std::int16_t RAMP_STEP = 100;

// A 48 kHz 16-bit stereo WAV whose frame k (k < RAMP_FRAMES) holds (k + 1) * RAMP_STEP on both sides,
// then as many frames at the top: the first sample heard tells how many were lost before it.
void WriteRampWav(const std::filesystem::path& path) {
    std::vector<std::int16_t> samples;
    for (int k = 0; k < 2 * RAMP_FRAMES; ++k) {
        const auto value = static_cast<std::int16_t>((std::min(k, RAMP_FRAMES - 1) + 1) * RAMP_STEP);
        samples.push_back(value);
        samples.push_back(value);
    }
    testing_support::WriteStereoWav(path, testing_support::TestSoundServer::RATE, samples);
}

class EndListener : public Callable {
public:
    void HandleAction(Caller*) override {
        ++ends;
        lastEnd = Clock::now();
    }
    int ends = 0;
    Clock::time_point lastEnd;
};

class AudioPromptnessTest : public ::testing::Test {
protected:
    // Sound opened in this process plays on a server of the test's own, as on a desktop.
    static void SetUpTestSuite() {
        server = std::make_unique<testing_support::TestSoundServer>();
        folder = testing_support::MakeTestFolder("audio-promptness-tests");
        made = testing_support::MakeTestSound(testing_support::SoundKind::Wav, 100, folder / "short.wav") &&
               testing_support::MakeTestSound(testing_support::SoundKind::Wav, 10, folder / "blip.wav");
        WriteRampWav(folder / "ramp.wav");
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        ASSERT_TRUE(server->Started()) << "pulseaudio did not start (tools/setup.sh test)";
        ASSERT_TRUE(made);
    }
    // Notices still queued for sounds that are gone are freed, not left to the end of the process.
    void TearDown() override { pump.Drain(); }
    static String Name(const char* file) { return String((folder / file).wstring().c_str()); }

    // Plays once and returns when its end arrives (or the limit passes), as a game's frames would.
    bool PlayToEnd(Audio& audio, EndListener& listener, std::chrono::milliseconds limit = 10s) {
        const int before = listener.ends;
        audio.Play();
        return pump.Until(
            [&] {
                audio.SendNextCommand();
                return listener.ends > before;
            },
            limit);
    }

    testing_support::PostedMessagePump pump;
    static inline std::unique_ptr<testing_support::TestSoundServer> server;
    static inline std::filesystem::path folder;
    static inline bool made = false;
};

// When the first sample of a play started now arrives in the recording (up to 10 s).
std::optional<Clock::duration> TimeToFirstSample(testing_support::SinkRecorder& recorder, Clock::time_point played,
                                                 std::size_t from) {
    const auto deadline = Clock::now() + 10s;
    for (std::size_t scanned = from; Clock::now() < deadline && recorder.WaitForFrames(scanned + 1, 10s);) {
        const std::vector<std::int16_t> samples = recorder.Samples();
        for (; scanned < samples.size() / 2; ++scanned) {
            if (samples[2 * scanned] != 0) return *recorder.ArrivalOf(scanned) - played;
        }
    }
    return std::nullopt;
}

TEST_F(AudioPromptnessTest, APlayAfterAWaitIsHeardAndEndsOnTime) {
    testing_support::SinkRecorder recorder;
    ASSERT_TRUE(recorder.WaitUntilRecording(10s));
    Audio audio(Name("ramp.wav"));
    ASSERT_TRUE(audio.IsOpen());
    EndListener listener;
    audio.AddListener(&listener);
    // Open (and then stopped) for a while before playing: the play must not be put off by that time.
    constexpr auto WAIT = 1500ms;
    for (const char* when : {"first play", "play after a stop"}) {
        SCOPED_TRACE(when);
        std::this_thread::sleep_for(WAIT);
        const std::size_t from = recorder.Samples().size() / 2;
        const auto start = Clock::now();
        ASSERT_TRUE(PlayToEnd(audio, listener));
        EXPECT_LT(listener.lastEnd - start, WAIT) << "the end waited for the time the sound had been idle";
        const auto heard = TimeToFirstSample(recorder, start, from);
        ASSERT_TRUE(heard.has_value());
        EXPECT_LT(*heard, WAIT / 2) << "heard after the time the sound had been idle";
        audio.Play();
        audio.SendNextCommand();
        audio.Stop();
        audio.SendNextCommand();
    }
}

TEST_F(AudioPromptnessTest, SixHundredPlaysInARowEachEndWithTheirNotice) {
    Audio audio(Name("blip.wav"));
    ASSERT_TRUE(audio.IsOpen());
    EndListener listener;
    audio.AddListener(&listener);
    for (int play = 0; play < 600; ++play) {
        ASSERT_TRUE(PlayToEnd(audio, listener)) << "play " << play << " never ended";
        ASSERT_FALSE(audio.IsPlaying());
    }
    EXPECT_EQ(listener.ends, 600);
}

// Plays of a 200 ms sound triggered every 200 ms (a play while one sounds is ignored): with a server
// stream per object, its sink received the end of the stream but the pipeline never reported it, and
// the Audio stayed playing for good within 60 triggers in most runs.
TEST_F(AudioPromptnessTest, TriggersEvery200MsNeverLeaveItPlaying) {
    // A null sink that nobody reads may stop pulling its streams; recorded, it keeps a device's pace.
    testing_support::SinkRecorder recorder;
    ASSERT_TRUE(recorder.WaitUntilRecording(10s));
    ASSERT_TRUE(testing_support::MakeTestSound(testing_support::SoundKind::Wav, 200, folder / "note.wav"));
    for (int run = 0; run < 3; ++run) {
        Audio audio(Name("note.wav"));
        const auto start = Clock::now();
        auto started = start;
        for (int trigger = 0; trigger < 60; ++trigger) {
            if (!audio.IsPlaying()) {
                audio.Play();
                started = Clock::now();
            }
            pump.Until(
                [&] {
                    audio.SendNextCommand();
                    return Clock::now() >= start + 200ms * (trigger + 1);
                },
                1s);
            ASSERT_FALSE(audio.IsPlaying() && Clock::now() - started > 2s) << "run " << run << " trigger " << trigger;
        }
    }
}

// With a server stream per object, a play lost up to its first few ms (a median of 28 frames at 48 kHz)
// as the stream started; mixed by the engine, a play starts at its first frame.
TEST_F(AudioPromptnessTest, EveryPlayIsHeardFromItsFirstSample) {
    testing_support::SinkRecorder recorder;
    ASSERT_TRUE(recorder.WaitUntilRecording(10s));
    Audio audio(Name("ramp.wav"));
    ASSERT_TRUE(audio.IsOpen());
    EndListener listener;
    audio.AddListener(&listener);
    constexpr int PLAYS = 3;
    for (int play = 0; play < PLAYS; ++play) {
        ASSERT_TRUE(PlayToEnd(audio, listener));
        // Silence between plays, so each start stands out in the recording.
        const std::size_t recorded = recorder.Samples().size() / 2;
        ASSERT_TRUE(recorder.WaitForFrames(recorded + testing_support::TestSoundServer::RATE / 20, 10s));
    }
    const std::vector<std::int16_t> samples = recorder.Samples();
    // A start is the first sound after at least 25 ms of silence (the plays are 50 ms apart or more): on a
    // loaded machine the server may stall for a few ms inside a play, and what follows such a gap is the
    // same play going on, not a new start.
    constexpr std::size_t QUIET_FRAMES = testing_support::TestSoundServer::RATE / 40;
    std::vector<int> starts;
    std::size_t quiet = QUIET_FRAMES;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        if (samples[i] == 0) {
            ++quiet;
            continue;
        }
        if (quiet >= QUIET_FRAMES) starts.push_back(samples[i]);
        quiet = 0;
    }
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(PLAYS));
    for (const int first : starts) {
        // The first sample is the first frame of the sound (one frame lost at most).
        EXPECT_LE(first, 2 * RAMP_STEP) << (first / RAMP_STEP - 1) << " frames lost at the start";
    }
}

} // namespace

namespace {

// The engine's mix captured instead of played: every play of an Audio arrives in it whole, from its first
// frame to its last, and the end is reported only after the last frame was mixed.
TEST_F(AudioPromptnessTest, EveryPlayArrivesWholeInTheCapturedMix) {
    platform::EffectMixer& mixer = platform::EffectMixer::Instance();
    mixer.SetOutput(platform::EffectMixer::Output::Capture);
    {
        Audio audio(Name("ramp.wav"));
        ASSERT_TRUE(audio.IsOpen());
        EndListener listener;
        audio.AddListener(&listener);
        for (int play = 0; play < 3; ++play) {
            SCOPED_TRACE(play);
            audio.Play();
            audio.SendNextCommand();
            std::vector<float> mixed;
            std::vector<float> chunk(2 * 256);
            ASSERT_TRUE(pump.Until(
                [&] {
                    mixer.Render(chunk.data(), 256);
                    mixed.insert(mixed.end(), chunk.begin(), chunk.end());
                    return listener.ends > play;
                },
                10s));
            std::vector<float> heard;
            for (std::size_t i = 0; i < mixed.size(); i += 2) {
                if (mixed[i] != 0.0F) heard.push_back(mixed[i]);
            }
            ASSERT_EQ(heard.size(), static_cast<std::size_t>(2 * RAMP_FRAMES)) << "frames lost or added";
            EXPECT_NEAR(heard.front() * 32768.0F, RAMP_STEP, 1.0F) << "the first frame was not heard first";
            EXPECT_NEAR(heard.back() * 32768.0F, RAMP_FRAMES * RAMP_STEP, 1.0F);
        }
    }
    mixer.SetOutput(platform::EffectMixer::Output::Device);
}

} // namespace
