// Ogg Vorbis, FLAC and Opus sounds, from files and from resources, played through the whole Audio path.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/events/Callable.h"
#include "engine/media/Audio.h"
#include "engine/platform/media/MediaCommands.h"
#include "engine/platform/resources/ResourceRegistration.h"
#include "tests/media/AudioTestSupport.h"
#include "tests/support/PostedMessagePump.h"
#include "tests/support/TestSounds.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SoundKind;
using Commands = std::vector<std::wstring>;

// Makes one sound per format, then runs the same checks on each through Audio. The suite keeps the
// files in a shared folder and their bytes in memory; every test enters that folder and registers
// the bytes as resources, so both ways of opening use the same data. Playing tests drive the queue
// through RunFrames, count ends with a listener and read the commands sent from the recorder.
constexpr int kSoundMs = 1500;

struct Format {
    const wchar_t* file;
    SoundKind kind;
    const wchar_t* resourceType;
    int resourceId;
};

// The row order matters: the bytes read for row i are stored at index i and looked up by it later.
constexpr Format kFormats[] = {
    {L"tone.ogg", SoundKind::Ogg, L"OGG", 41},
    {L"tone.flac", SoundKind::Flac, L"FLAC", 42},
    {L"tone.opus", SoundKind::Opus, L"OPUS", 43},
};

std::wstring Text(const String& text) { return text.ToWideText(); }

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CountingListener : public Callable {
public:
    void HandleAction(Caller*) override { ++calls; }
    int calls = 0;
};

// The sounds are made once for the whole program; each test runs in their folder.
class AudioFormatsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new std::filesystem::path(testing_support::MakeTestFolder("audio-formats"));
        bytes = new std::vector<std::vector<unsigned char>>;
        for (const Format& format : kFormats) {
            const auto path = *folder / format.file;
            // The sound is made before the old value of made is tested, so one failure does not
            // skip the later formats, yet it still sticks.
            made = testing_support::MakeTestSound(format.kind, kSoundMs, path) && made;
            bytes->push_back(ReadBytes(path));
        }
    }
    static void TearDownTestSuite() {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(*folder, ignored);
        delete folder;
        delete bytes;
    }

    void SetUp() override {
        ASSERT_TRUE(made) << "sox and opusenc make the test sounds";
        previous = std::filesystem::current_path();
        std::filesystem::current_path(*folder);
        for (std::size_t i = 0; i < std::size(kFormats); ++i) {
            const auto& data = (*bytes)[i];
            // Only a pointer and a size are passed here; the bytes stay allocated until the whole
            // suite is torn down.
            table.push_back({kFormats[i].resourceId, kFormats[i].resourceType, data.data(), data.size()});
        }
        registration = std::make_unique<platform::ResourceRegistration>(table);
    }
    void TearDown() override {
        registration.reset();
        // When SetUp stops at its first assertion, TearDown still runs and previous is empty, so
        // there is no folder to return to.
        if (!previous.empty()) std::filesystem::current_path(previous);
    }

    // Frames as a game runs them: messages, then one queued command, until `done` or the limit.
    bool RunFrames(Audio& audio, const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return pump.Until(
            [&] {
                // Sent before the condition is tested, so done sees the effect of this frame's
                // command.
                audio.SendNextCommand();
                return done();
            },
            limit);
    }

    static inline std::filesystem::path* folder = nullptr;
    static inline std::vector<std::vector<unsigned char>>* bytes = nullptr;
    static inline bool made = true;

    std::filesystem::path previous;
    std::vector<platform::EmbeddedResource> table;
    std::unique_ptr<platform::ResourceRegistration> registration;
    testing_support::PostedMessagePump pump;
    testing_support::SentCommands sent;
};

TEST_F(AudioFormatsTest, EachFormatOpensFromAFileToItsLength) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(::testing::Message() << format.resourceType);
        // Drops what the previous format's Audio sent, so the first command taken below is this
        // one's open.
        sent.Take();
        const Audio audio{String(format.file)};
        const std::wstring alias = Text(audio.GetAlias());
        EXPECT_TRUE(audio.IsOpen());
        EXPECT_EQ(Text(audio.GetPath()), format.file);
        EXPECT_NEAR(audio.GetLength(), kSoundMs, 60);
        EXPECT_EQ(sent.Take().front(), std::wstring(L"open \"") + format.file + L"\" type mpegvideo alias " + alias);
    }
}

TEST_F(AudioFormatsTest, EachFormatOpensFromAResourceOfItsType) {
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        const Format& format = kFormats[i];
        SCOPED_TRACE(::testing::Message() << format.resourceType);
        const Audio audio(format.resourceId, String(format.resourceType));
        const std::wstring alias = Text(audio.GetAlias());
        const std::wstring ending = std::filesystem::path(format.file).extension().wstring();
        // The extracted file is named after the alias, with the ending of the format: alias audio3
        // and type OGG give temp/audio3.ogg.
        EXPECT_EQ(Text(audio.GetPath()), L"temp/" + alias + ending);
        EXPECT_TRUE(audio.IsOpen());
        EXPECT_NEAR(audio.GetLength(), kSoundMs, 60);
        EXPECT_EQ(ReadBytes(std::filesystem::path("temp") / (alias + ending)), (*bytes)[i]);
    }
}

TEST_F(AudioFormatsTest, UpperCaseEndingsAndTypesStayUnrecognised) {
    // A copy of a sound that plays, so its refusal comes from the capitals in its name. The folder
    // is shared by the suite, hence the overwrite.
    std::filesystem::copy_file("tone.ogg", "TONE.OGG", std::filesystem::copy_options::overwrite_existing);
    const Audio files[] = {Audio(String(L"TONE.OGG")), Audio(String(L"x.Flac")), Audio(String(L"x.OPUS")),
                           Audio(String(L"x.oga")), Audio(String(L"x.ogg.txt"))};
    // These ids are registered, but under upper-case types.
    const Audio resources[] = {Audio(41, String(L"ogg")), Audio(42, String(L"Flac")), Audio(43, String(L"opus"))};
    for (const Audio& audio : files) {
        EXPECT_FALSE(audio.IsOpen());
        EXPECT_EQ(Text(audio.GetAlias()), L"");
    }
    for (const Audio& audio : resources) EXPECT_FALSE(audio.IsOpen());
}

TEST_F(AudioFormatsTest, ARangePlaysToItsEndNotificationAndPauseHoldsIt) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(::testing::Message() << format.resourceType);
        Audio audio{String(format.file)};
        CountingListener listener;
        audio.AddListener(&listener);

        auto start = std::chrono::steady_clock::now();
        audio.Play(1000, 1300);
        ASSERT_TRUE(RunFrames(audio, [&] { return listener.calls > 0; }));
        auto elapsed = std::chrono::steady_clock::now() - start;
        // The range lasts 300 ms, less 20 ms of tolerance. The upper bound shows that the start
        // was honoured: playing from 0 to 1300 would take at least 1300 ms.
        EXPECT_GE(elapsed, 280ms);
        EXPECT_LT(elapsed, 1300ms);
        EXPECT_FALSE(audio.IsPlaying());

        // A pause of 400 ms in the middle of a 300 ms range delays its end by as much.
        start = std::chrono::steady_clock::now();
        audio.Play(1100, 1400);
        audio.SendNextCommand();
        // Only messages are handled here and no commands are sent, so the range simply sounds for
        // about 100 ms.
        pump.Until([] { return false; }, 100ms);
        audio.Pause();
        audio.SetVolume(30);
        // Each call sends one command, so two are needed for the pause and the volume. The volume
        // change must not set the paused sound going again.
        audio.SendNextCommand();
        audio.SendNextCommand();
        pump.Until([] { return false; }, 400ms);
        EXPECT_EQ(listener.calls, 1) << "no end while paused";
        // Without a range, this play has to resume the paused one and keep its end at 1400.
        audio.Play();
        ASSERT_TRUE(RunFrames(audio, [&] { return listener.calls > 1; }));
        elapsed = std::chrono::steady_clock::now() - start;
        // 300 ms of range plus 400 ms of pause make 700, less 20 ms of tolerance.
        EXPECT_GE(elapsed, 680ms);
        EXPECT_EQ(listener.calls, 2);
    }
}

TEST_F(AudioFormatsTest, VolumeIsAcceptedAndLoopingReplaysFromTheStart) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(::testing::Message() << format.resourceType);
        Audio audio{String(format.file)};
        const std::wstring alias = Text(audio.GetAlias());
        // Sent straight to the device, past the Audio's queue; a result of 0 means it was
        // accepted.
        EXPECT_EQ(platform::SendMediaCommand(L"setaudio " + alias + L" volume to 250", nullptr, 0, nullptr), 0u);
        CountingListener listener;
        audio.AddListener(&listener);
        audio.SetLooping(true);
        audio.Play(1300, 1500);
        audio.SendNextCommand();
        // Discards the first play, so that the next command recorded is the replay.
        sent.Take();
        Commands replay;
        ASSERT_TRUE(RunFrames(audio, [&] {
            // Take empties the recorder, so the first batch found is kept and not overwritten by a
            // later empty one.
            if (replay.empty()) replay = sent.Take();
            return !replay.empty();
        }));
        // The replay starts at 0 and has no end position, although the first play ran from 1300 to
        // 1500. The listener hears nothing of the end that caused it.
        EXPECT_EQ(replay, Commands{L"play " + alias + L" from 0 notify"});
        EXPECT_EQ(listener.calls, 0);
        EXPECT_TRUE(audio.IsPlaying());
    }
}

} // namespace
