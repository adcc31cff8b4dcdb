/*
 * Checks Audio through the commands it sends to the media layer, the flags it reports and the
 * listeners it calls. Play, Pause, Stop and SetVolume change the object's state at once but only
 * queue a command; SendNextCommand then sends one per call, and the end of playback comes back as
 * a message that the fixture's pump delivers. Opening sends its commands straight from the
 * constructor, so many tests call sent.Take() first to drop those before comparing exact strings.
 * The working folder, the registered WAV resource and the command recorder belong to the fixture
 * and are made anew for each test.
 */
#include "engine/media/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/events/Callable.h"
#include "engine/platform/PrivateFolder.h"
#include "tests/media/AudioTestSupport.h"
#include "tests/support/PostedMessagePump.h"

namespace {

using namespace std::chrono_literals;
using testing_support::AudioTestFolder;
using Commands = std::vector<std::wstring>;

std::wstring Text(const String& text) { return text.ToWideText(); }

// Records how often, by whom and on which thread it was called. The thread id is kept because
// listeners must run on the thread that pumps the messages.
class CountingListener : public Callable {
public:
    void HandleAction(Caller* caller) override {
        ++calls;
        last = caller;
        thread = std::this_thread::get_id();
    }
    int calls = 0;
    Caller* last = nullptr;
    std::thread::id thread;
};

// The members are built in the order declared, so the sounds exist and commands are being recorded
// before a test body makes its first Audio. An Audio local to a test is destroyed before the
// fixture, so its close still finds the recorder and the working folder in place.
class AudioTest : public ::testing::Test {
protected:
    // Sends every queued command, as a game's update does once per frame.
    static void SendAll(Audio& audio) {
        // Sixteen is above the number of commands any test here leaves queued. Calls on an empty
        // queue send nothing, so the extra ones do not disturb the record.
        for (int i = 0; i < 16; ++i) audio.SendNextCommand();
    }
    // Runs frames (messages, then one queued command) until `done` or the limit.
    bool RunFrames(Audio& audio, const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        // The condition is tested after a command has been sent, so it can look at what that same
        // frame sent.
        return pump.Until(
            [&] {
                audio.SendNextCommand();
                return done();
            },
            limit);
    }

    testing_support::PostedMessagePump pump;
    AudioTestFolder sounds;
    testing_support::SentCommands sent;
};

TEST_F(AudioTest, OpensEachTypeToItsLength) {
    const struct {
        const wchar_t* file;
        const wchar_t* deviceType;
    } cases[] = {{L"tone.mp3", L"mpegvideo"}, {L"tone.wav", L"waveaudio"}, {L"tune.mid", L"sequencer"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.deviceType);
        // Drops the close that the previous iteration's Audio sent when it was destroyed;
        // otherwise it would stand before this open in the exact comparison below.
        sent.Take();
        const Audio audio{String(entry.file)};
        const std::wstring alias = Text(audio.GetAlias());
        EXPECT_TRUE(audio.IsOpen());
        EXPECT_EQ(Text(audio.GetPath()), entry.file);
        EXPECT_NEAR(audio.GetLength(), AudioTestFolder::SOUND_MS, 50);
        // The time format is set before the length is asked for, so the answer is in milliseconds,
        // the unit in which GetLength is compared with SOUND_MS.
        EXPECT_EQ(sent.Take(),
                  (Commands{std::wstring(L"open \"") + entry.file + L"\" type " + entry.deviceType + L" alias " + alias,
                            L"set " + alias + L" time format milliseconds", L"status " + alias + L" length"}));
        EXPECT_FALSE(audio.IsPlaying());
        EXPECT_FALSE(audio.IsPaused());
        EXPECT_FALSE(audio.IsLooping());
        EXPECT_EQ(audio.GetVolume(), 100);
        EXPECT_EQ(audio.GetCallerType(), CallerType::Audio);
    }
}

TEST_F(AudioTest, RecognisesOnlyTheExactEndingsAndTypes) {
    const Audio first{String(L"tone.wav")};
    // Skips the five letters of "audio" to get the counter value, so "audio12" gives 12.
    const int number = String(first.GetAlias().SubString(5)).ToInteger();
    // Endings are matched by case and only at the very end of the name: x.mp3.txt has .mp3 in the
    // middle, and mp3 has no dot.
    const Audio files[] = {Audio(String(L"x.MP3")), Audio(String(L"tone.WAV")), Audio(String(L"x.midi")),
                           Audio(String(L"x.mp3.txt")), Audio(String(L"mp3"))};
    // Resource 7 is registered as "WAV", yet asking for "wav" fails because the type must match by
    // case. The trailing space in "MP3 " is enough to refuse that one.
    const Audio resources[] = {Audio(AudioTestFolder::WAV_RESOURCE, String(L"wav")), Audio(1, String(L"IMAGE")),
                               Audio(1, String(L"MP3 "))};
    for (const Audio& audio : files) {
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_EQ(Text(audio.GetAlias()), L"");
        EXPECT_EQ(Text(audio.GetPath()), L"");
        EXPECT_EQ(audio.GetLength(), 0);
    }
    for (const Audio& audio : resources) {
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_EQ(Text(audio.GetAlias()), L"");
    }
    // None of them took a number from the counter.
    const Audio next{String(L"tone.wav")};
    // Eight refused objects lie between the two good ones, so if the first was audio4 this one
    // must be audio5, not audio13.
    EXPECT_EQ(Text(next.GetAlias()), L"audio" + std::to_wstring(number + 1));
}

TEST_F(AudioTest, QueuesTheDeviceCommandsExactly) {
    Audio audio{String(L"tone.wav")};
    const std::wstring a = Text(audio.GetAlias());
    sent.Take();
    audio.Play(1000, 2000);
    audio.SendNextCommand();
    EXPECT_EQ(sent.Take(), Commands{L"play " + a + L" from 1000 to 2000 notify"});

    audio.Stop();
    audio.SendNextCommand();
    EXPECT_EQ(sent.Take(), Commands{L"stop " + a});

    // The volume is clamped to 0..100 and sent times ten: 150 becomes 100 and goes out as 1000, -3
    // becomes 0, and 42 goes out as 420. Each call queues its own command, so all three are sent
    // in order rather than merged into the last.
    audio.SetVolume(150);
    EXPECT_EQ(audio.GetVolume(), 100);
    audio.SetVolume(-3);
    EXPECT_EQ(audio.GetVolume(), 0);
    audio.SetVolume(42);
    EXPECT_EQ(audio.GetVolume(), 42);
    SendAll(audio);
    EXPECT_EQ(sent.Take(), (Commands{L"setaudio " + a + L" volume to 1000", L"setaudio " + a + L" volume to 0",
                                     L"setaudio " + a + L" volume to 420"}));

    // An end of -1 leaves out the "to" part, so the device plays to the end of the file.
    audio.Play(0, -1);
    audio.SendNextCommand();
    EXPECT_EQ(sent.Take(), Commands{L"play " + a + L" from 0 notify"});
}

TEST_F(AudioTest, PlayPausePlayQueuesPlayPauseResumeOneCommandPerCall) {
    Audio audio{String(L"tone.wav")};
    const std::wstring a = Text(audio.GetAlias());
    sent.Take();
    audio.Play(0, -1);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_FALSE(audio.IsPaused());
    audio.Pause();
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_TRUE(audio.IsPaused());
    // Play on a paused sound only resumes it. The new range of 500 to 900 is not used, as the
    // plain resume command below shows.
    audio.Play(500, 900);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_FALSE(audio.IsPaused());
    EXPECT_TRUE(sent.Take().empty()) << "commands are sent only by SendNextCommand";

    const Commands expected = {L"play " + a + L" from 0 notify", L"pause " + a, L"resume " + a};
    for (const auto& command : expected) {
        audio.SendNextCommand();
        EXPECT_EQ(sent.Take(), Commands{command});
    }
    // A fourth call finds the queue empty and must not repeat the last command.
    audio.SendNextCommand();
    EXPECT_TRUE(sent.Take().empty());
}

TEST_F(AudioTest, TransitionsOutsideTheTableQueueNothing) {
    Audio audio{String(L"tone.wav")};
    sent.Take();
    audio.Pause(); // stopped
    audio.Stop();  // stopped
    SendAll(audio);
    EXPECT_TRUE(sent.Take().empty());
    audio.Play(0, -1);
    audio.SendNextCommand();
    sent.Take();
    audio.Play(100, 200); // already playing
    audio.Pause();
    audio.Pause(); // already paused
    SendAll(audio);
    // Of the three calls only the first Pause changes the state. The second Play and the second
    // Pause find it already reached, which leaves one command.
    EXPECT_EQ(sent.Take().size(), 1u);
    audio.Stop(); // paused: stops
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_FALSE(audio.IsPaused());
    SendAll(audio);
    // A paused sound goes straight to stopped with a single stop; no resume is sent first.
    EXPECT_EQ(sent.Take(), Commands{L"stop " + Text(audio.GetAlias())});
}

TEST_F(AudioTest, TheEndOfARangeNotifiesEachListenerOnceOnTheMainThread) {
    Audio audio{String(L"tone.wav")};
    CountingListener first, second;
    ASSERT_TRUE(audio.AddListener(&first));
    ASSERT_TRUE(audio.AddListener(&second));
    const auto start = std::chrono::steady_clock::now();
    // The range lasts 300 ms. The lower bound of 280 leaves room for timer jitter. Playing from
    // the start of the file to 1300 would take 1300 ms, so a lost start position breaks the upper
    // bound.
    audio.Play(1000, 1300);
    ASSERT_TRUE(RunFrames(audio, [&] { return first.calls > 0; }));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, 280ms);
    EXPECT_LT(elapsed, 1300ms);
    EXPECT_EQ(first.calls, 1);
    // RunFrames ends as soon as it sees that the first listener was called, so this holds only if
    // both listeners are called within the same frame.
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.last, &audio);
    EXPECT_EQ(first.thread, std::this_thread::get_id());
    EXPECT_FALSE(audio.IsPlaying());
    EXPECT_FALSE(audio.IsPaused());
    // It can be played again after its end.
    audio.Play(1400, 1500);
    ASSERT_TRUE(RunFrames(audio, [&] { return first.calls > 1; }));
    EXPECT_EQ(first.calls, 2);
}

TEST_F(AudioTest, LoopingReplaysTheWholeFileWithoutNotifying) {
    Audio audio{String(L"tone.wav")};
    const std::wstring a = Text(audio.GetAlias());
    CountingListener listener;
    audio.AddListener(&listener);
    audio.SetLooping(true);
    EXPECT_TRUE(audio.IsLooping());
    audio.Play(1300, 1500);
    audio.SendNextCommand();
    sent.Take();
    Commands replay;
    // The device needs about 200 ms to reach 1500. Its end message makes the Audio queue another
    // play, which a later SendNextCommand sends, and replay keeps that first batch.
    ASSERT_TRUE(RunFrames(audio, [&] {
        if (replay.empty()) replay = sent.Take();
        return !replay.empty();
    }));
    // The replay starts at 0 and has no end, so the range given to Play applies to the first pass
    // only.
    EXPECT_EQ(replay, Commands{L"play " + a + L" from 0 notify"});
    EXPECT_EQ(listener.calls, 0);
    EXPECT_TRUE(audio.IsPlaying());
}

TEST_F(AudioTest, AnEndThatArrivesAfterStopIsIgnored) {
    Audio audio{String(L"tone.wav")};
    CountingListener listener;
    audio.AddListener(&listener);
    audio.Play(1400, 1500);
    audio.SendNextCommand();
    audio.Stop(); // queued, not sent: the device still plays to its end and reports it
    // A condition that is never true keeps pumping messages for the full 500 ms, well past the 100
    // ms the range lasts. No command is sent meanwhile, so the queued stop cannot cut the playback
    // short.
    pump.Until([] { return false; }, 500ms);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_FALSE(audio.IsPlaying());
    SendAll(audio);
    // The record also holds the opening commands and the play, so only its last entry is compared.
    EXPECT_EQ(sent.Take().back(), L"stop " + Text(audio.GetAlias()));
}

TEST_F(AudioTest, DestructionSendsOnlyTheClose) {
    std::wstring alias;
    {
        Audio audio{String(L"tone.wav")};
        alias = Text(audio.GetAlias());
        audio.Play(0, -1);
        audio.Pause();
        audio.SetVolume(50);
        // Three commands are still queued here. Clearing the record now leaves only what the
        // destructor sends, which shows that queued commands are dropped and not flushed.
        sent.Take();
    }
    EXPECT_EQ(sent.Take(), Commands{L"close " + alias});
}

TEST_F(AudioTest, AFileThatDoesNotOpenLeavesItClosedButWorking) {
    const struct { const wchar_t* file; } cases[] = {{L"bad.wav"}, {L"missing.mp3"}, {L"q\"uote.wav"}};
    // The copy is a valid sound, so it is the quote in its name that keeps it from opening: the
    // open command puts the path between quotes.
    std::filesystem::copy_file("tone.wav", "q\"uote.wav");
    for (const auto& entry : cases) {
        sent.Take();
        Audio audio{String(entry.file)};
        const std::wstring a = Text(audio.GetAlias());
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_EQ(audio.GetLength(), 0);
        // Unlike a name with an unknown ending, a failed open keeps its path and its alias, which
        // the play command below needs.
        EXPECT_EQ(Text(audio.GetPath()), entry.file);
        EXPECT_EQ(sent.Take().size(), 1u) << "only the open is sent";
        // The operations still change the flags and queue their commands.
        audio.Play(0, -1);
        EXPECT_TRUE(audio.IsPlaying());
        audio.SendNextCommand();
        EXPECT_EQ(sent.Take(), Commands{L"play " + a + L" from 0 notify"});
    }
}

TEST_F(AudioTest, AResourceIsExtractedBelowTheCurrentFolderAndOpened) {
    const Audio audio(AudioTestFolder::WAV_RESOURCE, String(L"WAV"));
    const std::wstring a = Text(audio.GetAlias());
    // The resource type also gives the ending, in lower case: "WAV" under the alias audio3 yields
    // temp/audio3.wav.
    EXPECT_EQ(Text(audio.GetPath()), L"temp/" + a + L".wav");
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_NEAR(audio.GetLength(), AudioTestFolder::SOUND_MS, 50);
    EXPECT_EQ(sounds.Bytes(std::filesystem::path("temp") / (a + L".wav")), sounds.Bytes("tone.wav"));
    EXPECT_EQ(sent.Take().front(), L"open \"temp/" + a + L".wav\" type waveaudio alias " + a);
}

TEST_F(AudioTest, AMissingResourceLeavesNoFileAndDoesNotOpen) {
    testing::internal::CaptureStderr();
    const Audio audio(999, String(L"MP3"));
    const std::string said = testing::internal::GetCapturedStderr();
    const std::wstring a = Text(audio.GetAlias());
    // The path is filled in even though the resource was not found, so a path alone does not show
    // that a file exists.
    EXPECT_EQ(Text(audio.GetPath()), L"temp/" + a + L".mp3");
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_FALSE(std::filesystem::exists("temp")) << "nor a folder for it";
    EXPECT_NE(said.find("no such resource"), std::string::npos) << said;
}

// A sound an earlier run left below temp/ under the same name is not taken for the missing one.
TEST_F(AudioTest, AMissingResourceDoesNotOpenAFileLeftUnderItsName) {
    std::filesystem::create_directory("temp");
    // The alias number depends on how many Audio objects this process has already made, so fifty
    // names are planted to cover it.
    for (int alias = 0; alias < 50; ++alias)
        std::filesystem::copy_file("tone.mp3", "temp/audio" + std::to_string(alias) + ".mp3");
    testing::internal::CaptureStderr();
    const Audio audio(999, String(L"MP3"));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::filesystem::exists(Text(audio.GetPath()))) << "the alias is past the files planted";
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(sounds.Bytes(Text(audio.GetPath())), sounds.Bytes("tone.mp3")) << "the old file stays as it was";
}

// An installed game's folder is not writable; a file named temp stands in for that even for root.
TEST_F(AudioTest, WhenTempCannotBeWrittenAResourceGoesToThePrivateFolderAndSaysWhere) {
    std::ofstream(sounds.Folder() / "temp") << "not a folder";
    testing::internal::CaptureStderr();
    const Audio audio(AudioTestFolder::WAV_RESOURCE, String(L"WAV"));
    const Audio second(AudioTestFolder::WAV_RESOURCE, String(L"WAV"));
    const std::string said = testing::internal::GetCapturedStderr();
    std::string error;
    const std::filesystem::path folder = platform::PrivateFolder::Path(error);
    const std::filesystem::path file(Text(audio.GetPath()));
    EXPECT_EQ(file.parent_path(), folder);
    EXPECT_EQ(file.filename().wstring(), Text(audio.GetAlias()) + L".wav");
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    EXPECT_NEAR(audio.GetLength(), AudioTestFolder::SOUND_MS, 50);
    EXPECT_EQ(sounds.Bytes(file), sounds.Bytes("tone.wav"));
    const std::string line = "sound resources are written to " + folder.string() + ": temp/ below ";
    const auto first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    // If the line is missing, first is npos and first + 1 wraps to 0. The second search then finds
    // nothing either, so only the check above fails.
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << "one line, not one per sound:\n" << said;
}

// What the engine extracted goes when the program ends; what was there before stays.
TEST_F(AudioTest, ExtractedFilesAndTheTempFolderTheEngineMadeAreRemovedAtExit) {
    std::filesystem::create_directory("kept");
    // The child forks from here, in this test's folder; nothing has started the media layer yet.
    GTEST_FLAG_SET(death_test_style, "fast");
    // std::exit runs the exit handlers but does not destroy locals, so the child's Audio has not
    // been destroyed when the files are removed. std::_Exit(1) skips those handlers and reports a
    // failed setup through the exit code.
    EXPECT_EXIT(
        {
            const Audio audio(AudioTestFolder::WAV_RESOURCE, String(L"WAV"));
            if (!audio.IsOpen() || !std::filesystem::exists("temp")) std::_Exit(1);
            std::filesystem::current_path("kept"); // a game may change folders; the files still go
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child moved to kept before exiting, so removal by the relative name temp would have
    // missed this folder.
    EXPECT_FALSE(std::filesystem::exists(sounds.Folder() / "temp"));
    EXPECT_TRUE(std::filesystem::is_empty(sounds.Folder() / "kept"));
}

} // namespace
