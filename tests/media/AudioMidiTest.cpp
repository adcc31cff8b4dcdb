// Long MIDI files: the decoder reads a whole MIDI file before it prerolls, so an Audio opens one with its
// length read from the file, and its commands wait in its queue until the preparation on another thread
// has ended.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/events/Callable.h"
#include "engine/media/Audio.h"
#include "engine/platform/media/MediaCommands.h"
#include "tests/media/AudioTestSupport.h"
#include "tests/support/PostedMessagePump.h"
#include "tests/support/TestSounds.h"

namespace {

using namespace std::chrono_literals;

using testing_support::LengthOfManyNotesMidi;

class CountingListener : public Callable {
public:
    void HandleAction(Caller*) override { ++calls; }
    int calls = 0;
};

// A silent sink whose first buffer is held until Open: while it is shut no pipeline can preroll.
class GatedSink {
public:
    GatedSink() {
        platform::SetMediaAudioSinkFactory([this]() -> void* {
            GstElement* sink = gst_element_factory_make("fakesink", nullptr);
            if (!sink) return nullptr;
            g_object_set(sink, "sync", TRUE, nullptr);
            pad = gst_element_get_static_pad(sink, "sink");
            probe = gst_pad_add_probe(
                pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER), nullptr,
                nullptr, nullptr);
            return sink;
        });
    }
    ~GatedSink() {
        Open();
        platform::SetMediaAudioSinkFactory({});
    }
    GatedSink(const GatedSink&) = delete;
    GatedSink& operator=(const GatedSink&) = delete;

    void Open() {
        if (!pad) return;
        gst_pad_remove_probe(pad, probe);
        gst_object_unref(pad);
        pad = nullptr;
    }

private:
    GstPad* pad = nullptr;
    gulong probe = 0;
};

class AudioMidiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new std::filesystem::path(testing_support::MakeTestFolder("audio-midi"));
        ASSERT_TRUE(testing_support::MakeManyNotesMidi(kLongNotes, *folder / "long.mid"));
        ASSERT_TRUE(testing_support::MakeManyNotesMidi(kShortNotes, *folder / "short.mid"));
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*folder);
        delete folder;
    }
    static String PathOf(const char* name) { return String((*folder / name).string().c_str()); }

    // Frames as a game runs them: messages, then one queued command, until `done`.
    bool RunFrames(Audio& audio, const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        return pump.Until(
            [&] {
                audio.SendNextCommand();
                return done();
            },
            limit);
    }

    bool Sent(const std::wstring& prefix) {
        for (const auto& command : sent.Take()) {
            if (command.starts_with(prefix)) return true;
        }
        return false;
    }

    static constexpr int kLongNotes = 200000;
    static constexpr int kShortNotes = 2000;
    static std::filesystem::path* folder;
    testing_support::PostedMessagePump pump;
    testing_support::SentCommands sent;
};

std::filesystem::path* AudioMidiTest::folder = nullptr;

// The sink holds the preroll for as long as the test likes: the Audio is open, with its length, all
// the same, and its play waits in the queue for the preparation, then runs to its end.
TEST_F(AudioMidiTest, OpensWithoutWaitingForThePrerollAndPlaysOnceReady) {
    GatedSink gate;
    Audio audio(PathOf("short.mid"));
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_EQ(audio.GetLength(), LengthOfManyNotesMidi(kShortNotes));
    CountingListener listener;
    audio.AddListener(&listener);
    audio.Play(audio.GetLength() - 100);
    sent.Take();
    for (int frame = 0; frame < 5; ++frame) audio.SendNextCommand();
    EXPECT_FALSE(Sent(L"play ")) << "a play was sent before the sound was prepared";
    EXPECT_TRUE(audio.IsPlaying());

    gate.Open();
    ASSERT_TRUE(RunFrames(audio, [&] { return listener.calls == 1; }));
    EXPECT_FALSE(audio.IsPlaying());
}

// 200,000 notes: open with the length of the file at once; once prepared, its commands go out in
// order, one a frame. (Its end is slow to come from the decoder, so the short file plays to its end.)
TEST_F(AudioMidiTest, ALongFileOpensWithItsLengthAndPlays) {
    Audio audio(PathOf("long.mid"));
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_EQ(audio.GetLength(), LengthOfManyNotesMidi(kLongNotes));
    audio.SetVolume(50);
    audio.Play(0, 200);
    sent.Take();
    std::vector<std::wstring> commands;
    ASSERT_TRUE(RunFrames(audio, [&] {
        for (auto& command : sent.Take()) commands.push_back(std::move(command));
        return commands.size() == 2;
    }));
    const std::wstring alias = audio.GetAlias().ToWideText();
    EXPECT_EQ(commands, (std::vector<std::wstring>{L"setaudio " + alias + L" volume to 500",
                                                   L"play " + alias + L" from 0 to 200 notify"}));
    EXPECT_TRUE(platform::IsMediaDeviceReady(alias));
}

// Destroyed while its preroll is held: the close does not wait for it, and nothing is left running.
TEST_F(AudioMidiTest, ClosesWhilePreparing) {
    GatedSink gate;
    {
        Audio audio(PathOf("short.mid"));
        audio.Play();
        audio.SendNextCommand();
    }
    Audio again(PathOf("short.mid"));
    EXPECT_TRUE(again.IsOpen());
}

// The header and tracks read, but the decoder then fails: one line, and the play fails as a play
// that fails does (no end is reported).
TEST_F(AudioMidiTest, AFailedPreparationIsSaidOnceAndItsPlayFails) {
    platform::SetMediaAudioSinkFactory([]() -> void* {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        if (sink) gst_util_set_object_arg(G_OBJECT(sink), "state-error", "ready-to-paused");
        return sink;
    });
    testing::internal::CaptureStderr();
    {
        Audio audio(PathOf("short.mid"));
        EXPECT_TRUE(audio.IsOpen());
        CountingListener listener;
        audio.AddListener(&listener);
        audio.Play();
        bool played = false;
        ASSERT_TRUE(RunFrames(audio, [&] { return played = played || Sent(L"play "); }));
        audio.Pause();
        audio.SendNextCommand();
        pump.Drain();
        EXPECT_EQ(listener.calls, 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    platform::SetMediaAudioSinkFactory({});
    const std::string line = "short.mid\" is not played: the file does not decode as a sound";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
}

// Not MIDI at all though named so: refused at once, with its line, as before.
TEST_F(AudioMidiTest, AFileThatIsNotMidiIsRefusedAtOnce) {
    std::ofstream(*folder / "text.mid") << "MThd but not really a MIDI file\n";
    testing::internal::CaptureStderr();
    const Audio audio(PathOf("text.mid"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_NE(said.find("text.mid\" is not played: the file does not decode as a sound"), std::string::npos) << said;
}

} // namespace
