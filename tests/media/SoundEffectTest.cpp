// Sound effects: decoding into memory, and the voices' mix as a test sink captures it.
#include "engine/media/SoundEffect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/resources/ResourceRegistration.h"
#include "engine/platform/sound/EffectMixer.h"
#include "engine/platform/sound/SoundDecoder.h"
#include "tests/support/TestSounds.h"
#include "tests/support/TestWav.h"

namespace {

using namespace std::chrono_literals;
using platform::EffectMixer;
using testing_support::SoundKind;

// Passed to the WAV writer as the sample rate and used again to work out the ramp's length, so the
// two agree.
constexpr int RATE = 48000;
constexpr int SOUND_MS = 400;

// A 48 kHz 16-bit stereo WAV whose samples the test knows: decoded, each is exactly value / 32768.
void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& interleaved) {
    testing_support::WriteStereoWav(path, RATE, interleaved);
}

// Braces around two stream iterators pick vector's range constructor, which copies the file byte
// by byte. A file that cannot be opened gives an empty vector, not an error.
std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Format {
    const char* file;
    SoundKind kind;
    const wchar_t* resourceType;
    int resourceId;
    double toleranceSeconds; // compressed formats may pad a frame or so
};

// The first row's id and type, 51 and WAV, are repeated as literals in
// ResourceIsDecodedWithoutWritingAFile, so change both together.
constexpr Format FORMATS[] = {
    {"tone.wav", SoundKind::Wav, L"WAV", 51, 0.001},    {"tone.ogg", SoundKind::Ogg, L"OGG", 52, 0.01},
    {"tone.flac", SoundKind::Flac, L"FLAC", 53, 0.001}, {"tone.opus", SoundKind::Opus, L"OPUS", 54, 0.01},
    {"tone.mp3", SoundKind::Mp3, L"MP3", 55, 0.06},
};

// Sounds made once for the suite: the formats, a known ramp, a text file; all in resources too.
class SoundFiles {
public:
    SoundFiles() : folder(testing_support::MakeTestFolder("sound-effect-tests")) {
        for (const Format& format : FORMATS) {
            // The call stands left of && so that each format is still attempted after an earlier
            // one failed; made stays false once one has.
            made = testing_support::MakeTestSound(format.kind, SOUND_MS, folder / format.file) && made;
            bytes.push_back(ReadBytes(folder / format.file));
        }
        std::vector<std::int16_t> ramp;
        // The slopes differ, so a swapped channel or a shifted frame changes the value. Frame 999
        // holds 7992 and 4004, well inside 16 bits.
        for (int i = 0; i < RAMP_FRAMES; ++i) {
            ramp.push_back(static_cast<std::int16_t>(i * 8));        // left rises
            ramp.push_back(static_cast<std::int16_t>(8000 - i * 4)); // right falls
        }
        WriteWav(folder / "ramp.wav", ramp);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a test opens it.
        std::ofstream(folder / "text.wav") << "not a sound";
        // Pointers into bytes are taken only here, once the vector of vectors has stopped growing.
        for (std::size_t i = 0; i < std::size(FORMATS); ++i) {
            table.push_back({FORMATS[i].resourceId, FORMATS[i].resourceType,
                             reinterpret_cast<const unsigned char*>(bytes[i].data()), bytes[i].size()});
        }
        registration = std::make_unique<platform::ResourceRegistration>(table);
    }
    static constexpr int RAMP_FRAMES = 1000;
    std::filesystem::path folder;
    bool made = true;

private:
    // Owns the memory that the table's entries point to. It is declared before registration, and
    // members are destroyed in reverse order, so the registration goes first.
    std::vector<std::vector<char>> bytes;
    std::vector<platform::EmbeddedResource> table;
    std::unique_ptr<platform::ResourceRegistration> registration;
};

// Built on the first call, which SetUp makes, and then shared by the tests that follow in this
// process. The tests get it as const because they all read the same files.
const SoundFiles& Files() {
    static const SoundFiles files;
    return files;
}

String Name(const char* file) { return String((Files().folder / file).wstring().c_str()); }

// The mixer is one instance for the whole process, so each test begins by switching it to capture,
// silencing it and resetting its volume. Voices, output or volume left by one test would otherwise
// change what the next one renders.
class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on sounds that
        // could not be made.
        ASSERT_TRUE(Files().made) << "sox, lame or opusenc is missing";
        mixer.SetOutput(EffectMixer::Output::Capture);
        mixer.StopAll();
        mixer.SetMasterVolume(1.0);
    }
    void TearDown() override {
        // Voices are stopped before the output goes back to the device, so none left over from the
        // test is carried there. The tests that choose Frames or Silent rely on this reset too.
        mixer.StopAll();
        mixer.SetOutput(EffectMixer::Output::Device);
    }
    // Returns interleaved stereo, so frame i is at 2 * i and 2 * i + 1. Rendering also moves the
    // voices on: a second call continues where the first ended.
    static std::vector<float> Render(std::size_t frames) {
        std::vector<float> out(frames * 2);
        EffectMixer::Instance().Render(out.data(), frames);
        return out;
    }
    // The ramp's decoded frame i, left or right.
    static float Ramp(int frame, int channel) {
        // Mirrors the integers written by SoundFiles. Frame 200 is 1600 / 32768 on the left and
        // 7200 / 32768 on the right; dividing by a power of two loses nothing in a float.
        return static_cast<float>(channel == 0 ? frame * 8 : 8000 - frame * 4) / 32768.0F;
    }

    EffectMixer& mixer = EffectMixer::Instance();
};

TEST_F(SoundEffectTest, DecodesEachFormatFromFileAndResourceToItsLength) {
    for (const Format& format : FORMATS) {
        SCOPED_TRACE(format.file);
        SoundEffect fromFile(Name(format.file));
        SoundEffect fromResource(format.resourceId, String(format.resourceType));
        ASSERT_TRUE(fromFile.IsLoaded());
        ASSERT_TRUE(fromResource.IsLoaded());
        EXPECT_NEAR(fromFile.GetLength(), SOUND_MS / 1000.0, format.toleranceSeconds);
        // Both come from the same encoded bytes, so their lengths must agree with each other,
        // whatever padding the format adds against the nominal 0.4 s.
        EXPECT_DOUBLE_EQ(fromResource.GetLength(), fromFile.GetLength());
    }
}

TEST_F(SoundEffectTest, ResourceIsDecodedWithoutWritingAFile) {
    // The working directory becomes an empty folder, so a file left under a relative path while
    // loading or playing would show up in it.
    const std::filesystem::path empty = testing_support::MakeTestFolder("sound-effect-no-files");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(empty);
    {
        // The inner scope destroys the effect before the folder is checked, so its destructor is
        // covered as well.
        SoundEffect effect(51, String(L"WAV"));
        EXPECT_TRUE(effect.IsLoaded());
        EXPECT_GT(effect.Play(), 0);
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(empty));
}

TEST_F(SoundEffectTest, WhatDoesNotLoadSaysWhyOnceAndDoesNotPlay) {
    const struct {
        const char* file;
        const char* cause;
    } cases[] = {{"missing.wav", "the file does not exist"}, {"text.wav", "it does not decode"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SoundEffect::Load(Name(entry.file)), nullptr);
        // Loading through Load gives a null pointer, while the constructor gives an object that
        // reports itself unloaded, has length 0 and answers -1 to Play.
        SoundEffect effect(Name(entry.file));
        EXPECT_FALSE(effect.IsLoaded());
        EXPECT_EQ(effect.GetLength(), 0.0);
        EXPECT_EQ(effect.Play(), -1);
        EXPECT_EQ(effect.Play(), -1);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_NE(written.find(entry.cause), std::string::npos) << written;
        // The first and last positions of the phrase coincide only if it does not occur twice,
        // although Play was called twice.
        EXPECT_EQ(written.find("is not played"), written.rfind("is not played")) << written;
    }
    testing::internal::CaptureStderr();
    // The registered ids run from 51 to 55, so 99 has no entry.
    SoundEffect missing(99, String(L"WAV"));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no such resource"), std::string::npos);
}

TEST_F(SoundEffectTest, LoadReturnsTheDecodedEffect) {
    const auto effect = SoundEffect::Load(Name("ramp.wav"));
    ASSERT_NE(effect, nullptr);
    // 1000 frames at 48000 per second are about 0.0208 s.
    EXPECT_DOUBLE_EQ(effect->GetLength(), SoundFiles::RAMP_FRAMES / static_cast<double>(RATE));
}

TEST_F(SoundEffectTest, OneVoiceIsTheSoundAndTwoAreTwiceIt) {
    SoundEffect ramp(Name("ramp.wav"));
    ramp.Play();
    // Rendering the full 1000 frames also uses the voice up, so the two started below are alone in
    // the mix and both begin at frame 0.
    const std::vector<float> one = Render(SoundFiles::RAMP_FRAMES);
    for (int i = 0; i < SoundFiles::RAMP_FRAMES; i += 97) {
        ASSERT_FLOAT_EQ(one[2 * i], Ramp(i, 0)) << i;
        ASSERT_FLOAT_EQ(one[2 * i + 1], Ramp(i, 1)) << i;
    }
    ramp.Play();
    ramp.Play();
    const std::vector<float> two = Render(SoundFiles::RAMP_FRAMES);
    // The loudest sum is 2 * 8000 / 32768, about 0.49, so doubling stays below full scale and
    // holds for every sample.
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(two[i], 2 * one[i], 1e-6) << i;
}

TEST_F(SoundEffectTest, ThirtyTwoVoicesMixAndTheNextTakesTheOldest) {
    SoundEffect ramp(Name("ramp.wav"));
    std::vector<int> ids;
    // Each voice gets an equal share of the volume, so together they add up to one voice at full
    // volume.
    for (int i = 0; i < GameEngine::VOICES; ++i) ids.push_back(ramp.Play(1.0 / GameEngine::VOICES));
    for (const int id : ids) EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.CountPlaying(), GameEngine::VOICES);
    const std::vector<float> all = Render(1);
    // The right channel is checked because the ramp's left starts at 0, where a missing voice
    // would go unnoticed; the right starts at 8000 / 32768.
    EXPECT_NEAR(all[1], Ramp(0, 1), 1e-6);

    // With all voices taken, this play must succeed by ending the one started first. The second
    // oldest goes on and the count does not rise.
    const int extra = ramp.Play();
    EXPECT_FALSE(mixer.IsPlaying(ids.front()));
    EXPECT_TRUE(mixer.IsPlaying(ids[1]));
    EXPECT_TRUE(mixer.IsPlaying(extra));
    EXPECT_EQ(mixer.CountPlaying(), GameEngine::VOICES);
}

TEST_F(SoundEffectTest, VolumePanAndPitchShapeTheMix) {
    SoundEffect ramp(Name("ramp.wav"));
    const int frame = 200;
    // Pan lowers only the opposite channel: volume 0.5 with pan -0.5 keeps 0.5 on the left and
    // leaves 0.5 * (1 - 0.5) = 0.25 on the right. A volume of 3.0 is expected to act as 1.0.
    const struct {
        double volume, pan;
        float left, right;
    } cases[] = {{0.5, 0.0, 0.5F, 0.5F}, {1.0, -1.0, 1.0F, 0.0F},  {1.0, 1.0, 0.0F, 1.0F},
                 {1.0, 0.5, 0.5F, 1.0F}, {0.5, -0.5, 0.5F, 0.25F}, {3.0, 0.0, 1.0F, 1.0F}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.volume << " " << entry.pan);
        ramp.Play(entry.volume, entry.pan);
        const std::vector<float> out = Render(frame + 1);
        EXPECT_NEAR(out[2 * frame], entry.left * Ramp(frame, 0), 1e-6);
        EXPECT_NEAR(out[2 * frame + 1], entry.right * Ramp(frame, 1), 1e-6);
        // Without this the voice, only 201 frames in, would be added to the next case.
        mixer.StopAll();
    }
    // Twice the pitch reads every other frame and lasts half as long; half the pitch interpolates.
    const int fast = ramp.Play(1.0, 0.0, 2.0);
    // At pitch 2 the 1000 frames last 500, so after 499 the voice still plays and one more frame
    // ends it. Output frame 200 reads source frame 400, which is 3200 / 32768 on the left.
    std::vector<float> out = Render(SoundFiles::RAMP_FRAMES / 2 - 1);
    EXPECT_NEAR(out[2 * frame], Ramp(2 * frame, 0), 1e-6);
    EXPECT_TRUE(mixer.IsPlaying(fast));
    Render(1);
    EXPECT_FALSE(mixer.IsPlaying(fast));
    ramp.Play(1.0, 0.0, 0.5);
    // Output frame 201 falls on source position 100.5, so the left is the mean of 800 and 808,
    // that is 804 / 32768. Index 201 needs 202 rendered frames.
    out = Render(frame + 2);
    EXPECT_NEAR(out[2 * (frame + 1)], (Ramp(frame / 2, 0) + Ramp(frame / 2 + 1, 0)) / 2, 1e-6);
}

TEST_F(SoundEffectTest, VoiceCallsOfTheEngine) {
    GameEngine& engine = *GameEngine::Instance();
    SoundEffect ramp(Name("ramp.wav"));
    const int quiet = ramp.Play();
    const int stopped = ramp.Play();
    engine.SetVoiceVolume(quiet, 0.25);
    engine.StopVoice(stopped);
    EXPECT_FALSE(engine.IsVoicePlaying(stopped));
    engine.SetEffectsVolume(0.5);
    const std::vector<float> out = Render(11);
    // Index 20 is the left of frame 10. Voice volume 0.25 times effects volume 0.5 gives 0.125 of
    // 80 / 32768; the stopped voice would add to this if it were still mixed.
    EXPECT_NEAR(out[20], 0.125F * Ramp(10, 0), 1e-6);
    EXPECT_TRUE(engine.IsVoicePlaying(quiet));
    engine.StopAllVoices();
    EXPECT_FALSE(engine.IsVoicePlaying(quiet));
    // -1 is what Play returns for a sound that did not load, so callers may ask about it and get
    // false.
    EXPECT_FALSE(engine.IsVoicePlaying(-1));
    // Puts the effects volume back to full for the tests that follow.
    engine.SetEffectsVolume(1.0);
}

TEST_F(SoundEffectTest, AVoiceEndsByItselfAndDeletingTheEffectStopsItsVoices) {
    // Held by pointer so that the effect can be destroyed in the middle of the test, while its
    // voice is playing.
    auto ramp = std::make_unique<SoundEffect>(Name("ramp.wav"));
    SoundEffect other(Name("ramp.wav"));
    const int ending = ramp->Play();
    Render(SoundFiles::RAMP_FRAMES - 1);
    EXPECT_TRUE(mixer.IsPlaying(ending));
    Render(1);
    EXPECT_FALSE(mixer.IsPlaying(ending));

    const int cut = ramp->Play();
    const int kept = other.Play();
    // Moves both voices to frame 10. After the reset the next sample must be 80 / 32768 from the
    // kept voice alone; with the cut one still mixed it would be twice that.
    Render(10);
    ramp.reset();
    EXPECT_FALSE(mixer.IsPlaying(cut));
    EXPECT_TRUE(mixer.IsPlaying(kept));
    const std::vector<float> out = Render(1);
    EXPECT_FLOAT_EQ(out[0], Ramp(10, 0));
}

TEST_F(SoundEffectTest, InADrivenRunAVoiceEndsAtTheFrameItsLengthIsReached) {
    SoundEffect tone(Name("tone.wav"));
    platform::FrameClock::Start();
    mixer.SetOutput(EffectMixer::Output::Frames);
    constexpr std::int64_t frameNs = 1'000'000'000 / 60;
    platform::FrameClock::AdvanceTo(3 * frameNs);
    const int id = tone.Play();
    // 400 ms from frame 3 ends in frame 27 (27 * 16.67 ms = 450 ms >= 50 + 400).
    int endedAt = -1;
    // Starts at the frame after the play and stops at the first one where the voice is gone. If it
    // never ends, endedAt stays -1 and the check below fails.
    for (int frame = 4; frame < 60 && endedAt < 0; ++frame) {
        platform::FrameClock::AdvanceTo(frame * frameNs);
        if (!mixer.IsPlaying(id)) endedAt = frame;
    }
    platform::FrameClock::Stop();
    EXPECT_EQ(endedAt, 27);
}

TEST_F(SoundEffectTest, WithoutADeviceAVoiceLastsItsLengthInRealTime) {
    SoundEffect tone(Name("tone.wav"));
    mixer.SetOutput(EffectMixer::Output::Silent);
    // Taken before Play, so the measured time also covers the call itself and can only come out
    // longer for it.
    const auto start = std::chrono::steady_clock::now();
    const int id = tone.Play();
    EXPECT_TRUE(mixer.IsPlaying(id));
    while (mixer.IsPlaying(id) && std::chrono::steady_clock::now() - start < 30s) std::this_thread::sleep_for(1ms);
    const auto lasted = std::chrono::steady_clock::now() - start;
    // The silent clock counts whole sample frames, and the play lands inside one: the voice may end
    // up to one frame (about 21 us) before its length has passed since the call.
    const auto oneFrame = std::chrono::nanoseconds(1'000'000'000 / platform::SoundDecoder::RATE + 1);
    EXPECT_GE(lasted, std::chrono::milliseconds(SOUND_MS) - oneFrame);
    // A generous bound: it catches a voice that never ends without failing on a slow machine.
    EXPECT_LT(lasted, 30s);
}

TEST_F(SoundEffectTest, PlaysFromTwoThreadsWhileTheMixRuns) {
    SoundEffect ramp(Name("ramp.wav"));
    // Atomic because the test thread sets it while the mixing thread reads it in its loop.
    std::atomic<bool> done{false};
    std::thread mixing([&] {
        std::vector<float> out(512);
        while (!done) EffectMixer::Instance().Render(out.data(), 256);
    });
    const auto playMany = [&] {
        // Two threads make 4000 plays, far more than there are voices, so old voices keep being
        // replaced during the mix. Each play must still return a valid id.
        for (int i = 0; i < 2000; ++i) EXPECT_GT(ramp.Play(0.1, 0.0, 1.5), 0);
    };
    std::thread keyboard(playMany);
    playMany();
    keyboard.join();
    // Set only after both players have finished, so that the mix runs during all the plays. Both
    // threads are joined before ramp and done go out of scope.
    done = true;
    mixing.join();
    EXPECT_LE(mixer.CountPlaying(), GameEngine::VOICES);
}

} // namespace
