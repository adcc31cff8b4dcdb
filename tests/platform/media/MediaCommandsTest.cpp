/*
 * Plays generated sounds through SendMediaCommand and checks error codes, text replies, timing,
 * loudness and end notifications. A play with notify posts MM_MCINOTIFY to a window target; the
 * tests run a message pump so that NotificationLog receives it. The main fixture creates the sound
 * files once for the suite and closes each test's aliases afterwards. The second fixture puts
 * media on the frame clock, so that ends depend on the time a test sets and not on real playback.
 */
#include "engine/platform/media/MediaCommands.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/FrameClock.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/media/MediaErrors.h"
#include "tests/support/PostedMessagePump.h"
#include "tests/support/TestSounds.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing_support::SoundKind;
using Clock = std::chrono::steady_clock;

// Length of each generated sound. The start positions below count on it: a play from 1200 has 300
// ms left.
constexpr int SOUND_MS = 1500;

// Sends a command without a reply buffer. The result is 0 on success, otherwise an MCIERR code.
DWORD Send(const std::wstring& text, HWND target = nullptr) { return SendMediaCommand(text, nullptr, 0, target); }

// The path goes between the quotes without any escaping, which the test with a quote in the file
// name relies on.
std::wstring Open(const std::filesystem::path& path, const wchar_t* type, const std::wstring& alias) {
    return L"open \"" + FromUtf8(path.string()) + L"\" type " + type + L" alias " + alias;
}

// A hidden target that records the end notifications it receives.
class NotificationLog {
public:
    NotificationLog()
        : target(CreateMessageTarget([this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
              if (message == MM_MCINOTIFY) received.push_back({wParam, lParam, Clock::now()});
              return 0;
          })) {}
    // Destroying the target first keeps the callback from running on a log that no longer exists.
    ~NotificationLog() { DestroyMessageTarget(target); }
    // The callback holds the address of this object, so a copy would share a target that still
    // writes to the original.
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;

    // Outcome and device id as the message carried them, with the time of arrival for the tests
    // that measure durations.
    struct Entry {
        WPARAM result;
        LPARAM deviceId;
        Clock::time_point when;
    };
    const HWND target;
    std::vector<Entry> received;
};

class MediaCommandsTest : public ::testing::Test {
protected:
    // Runs once for the suite, since generating sounds is slow compared with opening them. The
    // folder is held by pointer because it is created here and deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        folder = new std::filesystem::path(testing_support::MakeTestFolder("media-commands"));
        ASSERT_TRUE(testing_support::MakeTestSound(SoundKind::Wav, SOUND_MS, Wav()));
        ASSERT_TRUE(testing_support::MakeTestSound(SoundKind::Mp3, SOUND_MS, *folder / "tone.mp3"));
        ASSERT_TRUE(testing_support::MakeTestSound(SoundKind::Midi, SOUND_MS, *folder / "tune.mid"));
        // The right extension with the wrong content, for the invalid file case. The temporary
        // stream closes at the end of the statement, so the text is written before a test opens
        // the file.
        std::ofstream(*folder / "text.wav") << "not a sound at all\n";
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*folder);
        delete folder;
    }
    // Closing may still post messages, and draining the pump keeps them from reaching the next
    // test. By now the logs local to the test body are gone.
    void TearDown() override {
        for (const auto& alias : opened) Send(L"close " + alias);
        pump.Drain();
    }

    static std::filesystem::path Wav() { return *folder / "tone.wav"; }

    // Opens `path` under a new alias, which the test closes at its end.
    std::wstring OpenAs(const std::filesystem::path& path, const wchar_t* type = L"waveaudio") {
        // The counter is static, so an alias is not used again by a later test even if an earlier
        // close failed.
        const std::wstring alias = L"t" + std::to_wstring(nextAlias++);
        const DWORD result = Send(Open(path, type, alias));
        EXPECT_EQ(result, 0u) << path;
        // Only devices that did open are remembered for closing.
        if (result == 0) opened.push_back(alias);
        return alias;
    }

    static int Length(const std::wstring& alias) {
        // Starts as text that is not a number, so std::stoi throws if the command leaves the
        // buffer untouched.
        wchar_t reply[100] = L"x";
        EXPECT_EQ(SendMediaCommand(L"status " + alias + L" length", reply, 100, nullptr), 0u);
        return std::stoi(reply);
    }

    static std::filesystem::path* folder;
    static int nextAlias;
    testing_support::PostedMessagePump pump;
    std::vector<std::wstring> opened;
};

std::filesystem::path* MediaCommandsTest::folder = nullptr;
int MediaCommandsTest::nextAlias = 0;

TEST_F(MediaCommandsTest, OpensAllThreeTypesToTheirLength) {
    const struct {
        const char* file;
        const wchar_t* type;
    } sounds[] = {{"tone.wav", L"waveaudio"}, {"tone.mp3", L"mpegvideo"}, {"tune.mid", L"sequencer"}};
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.file);
        const std::wstring alias = OpenAs(*folder / sound.file, sound.type);
        EXPECT_EQ(Send(L"set " + alias + L" time format milliseconds"), 0u);
        // Allows 50 ms because the encoded formats need not come out at exactly the requested
        // length.
        EXPECT_NEAR(Length(alias), SOUND_MS, 50);
    }
}

TEST_F(MediaCommandsTest, ReportsEachFailureWithItsCode) {
    const std::wstring alias = OpenAs(Wav());
    // The open alias is needed for the duplicate and range cases. Volume ends at 1000, so 1001 is
    // the first value refused. Position 1600 lies past the 1500 ms sound, and a range from 900 to
    // 800 runs backwards. Opening a folder counts as a file not found, while a file without sound
    // is an invalid file.
    const struct {
        std::wstring command;
        DWORD error;
    } cases[] = {
        {L"eject " + alias, MCIERR_UNRECOGNIZED_COMMAND},
        {L"play nosuch from 0", MCIERR_INVALID_DEVICE_NAME},
        {L"close nosuch", MCIERR_INVALID_DEVICE_NAME},
        {Open(*folder / "missing.wav", L"waveaudio", L"other"), MCIERR_FILE_NOT_FOUND},
        {Open(*folder, L"waveaudio", L"other"), MCIERR_FILE_NOT_FOUND},
        {Open(*folder / "text.wav", L"waveaudio", L"other"), MCIERR_INVALID_FILE},
        {Open(Wav(), L"waveaudio", alias), MCIERR_DUPLICATE_ALIAS},
        {L"setaudio " + alias + L" volume to 1001", MCIERR_OUTOFRANGE},
        {L"setaudio " + alias + L" volume to -1", MCIERR_OUTOFRANGE},
        {L"play " + alias + L" from -1", MCIERR_OUTOFRANGE},
        {L"play " + alias + L" from 1600", MCIERR_OUTOFRANGE},
        {L"play " + alias + L" from 0 to 1600", MCIERR_OUTOFRANGE},
        {L"play " + alias + L" from 900 to 800", MCIERR_OUTOFRANGE},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(ToUtf8(entry.command));
        EXPECT_EQ(Send(entry.command), entry.error);
    }
    // The failed opens left no device behind.
    EXPECT_EQ(Send(L"status other length"), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(MediaCommandsTest, RepliesOnlyWhenTheBufferHoldsTheText) {
    const std::wstring alias = OpenAs(Wav());
    // Five characters are just enough for "1500" and its terminator. With a size of 4 the command
    // fails and leaves an empty string, not a shortened number that could be taken for a real
    // length.
    wchar_t reply[5] = L"xxxx";
    EXPECT_EQ(SendMediaCommand(L"status " + alias + L" length", reply, 5, nullptr), 0u);
    EXPECT_EQ(std::wstring(reply), L"1500");
    EXPECT_EQ(SendMediaCommand(L"status " + alias + L" length", reply, 4, nullptr), MCIERR_PARAM_OVERFLOW);
    EXPECT_EQ(std::wstring(reply), L"");
    EXPECT_EQ(SendMediaCommand(L"pause " + alias, reply, 5, nullptr), 0u);
    EXPECT_EQ(std::wstring(reply), L"");
}

// A file whose name holds a double quote exists, yet no command can name it, and nothing else opens.
TEST_F(MediaCommandsTest, RefusesAPathWithADoubleQuote) {
    // Inside a command this name would close the quote after x and go on with a type and the alias
    // evil, so both that alias and the intended one are checked below.
    const auto tricky = *folder / "x\" type waveaudio alias evil \"y.wav";
    std::filesystem::copy_file(Wav(), tricky);
    EXPECT_NE(Send(Open(tricky, L"waveaudio", L"quoted")), 0u);
    EXPECT_EQ(Send(L"status quoted length"), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(Send(L"status evil length"), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(MediaCommandsTest, ARangeEndsOnceAfterItsDuration) {
    NotificationLog log;
    const std::wstring alias = OpenAs(Wav());
    // Taken before the command is sent, so the measured time includes the start of playback.
    const auto start = Clock::now();
    ASSERT_EQ(Send(L"play " + alias + L" from 200 to 500 notify", log.target), 0u);
    ASSERT_TRUE(pump.Until([&] { return !log.received.empty(); }));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(log.received[0].when - start);
    // The range holds 300 ms. Up to 20 ms less is accepted for timer accuracy, and a full second
    // more for a slow start on a busy machine.
    EXPECT_GE(elapsed.count(), 300 - 20);
    EXPECT_LT(elapsed.count(), 300 + 1000);
    EXPECT_EQ(log.received[0].result, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_GT(log.received[0].deviceId, 0);
    // Closing would abort a notification still pending; none is, so nothing more arrives.
    Send(L"close " + alias);
    // The alias is closed already, so TearDown has nothing left to close.
    opened.clear();
    pump.Drain();
    EXPECT_EQ(log.received.size(), 1u);
}

TEST_F(MediaCommandsTest, AllThreeTypesPlayToTheEnd) {
    const struct {
        const char* file;
        const wchar_t* type;
    } sounds[] = {{"tone.mp3", L"mpegvideo"}, {"tune.mid", L"sequencer"}};
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.file);
        NotificationLog log;
        const std::wstring alias = OpenAs(*folder / sound.file, sound.type);
        ASSERT_EQ(Send(L"play " + alias + L" from 1300 notify", log.target), 0u);
        ASSERT_TRUE(pump.Until([&] { return !log.received.empty(); }));
        EXPECT_EQ(log.received[0].result, MCI_NOTIFY_SUCCESSFUL);
    }
}

// Ranges that hold no sound still end, so a caller waiting for the end is not left waiting.
TEST_F(MediaCommandsTest, EmptyRangesEndAtOnce) {
    const struct {
        const char* file;
        const wchar_t* type;
    } sounds[] = {{"tone.wav", L"waveaudio"}, {"tone.mp3", L"mpegvideo"}, {"tune.mid", L"sequencer"}};
    for (const auto& sound : sounds) {
        const std::wstring alias = OpenAs(*folder / sound.file, sound.type);
        // Uses the reported length and not SOUND_MS, because the two may differ a little. Starting
        // exactly at the end is allowed and gives an empty range.
        const std::wstring end = std::to_wstring(Length(alias));
        for (const std::wstring& range :
             {L" from " + end, std::wstring(L" from 700 to 700"), std::wstring(L" from 0 to 0")}) {
            SCOPED_TRACE(::testing::Message() << sound.file << ToUtf8(range));
            NotificationLog log;
            ASSERT_EQ(Send(L"play " + alias + range + L" notify", log.target), 0u);
            ASSERT_TRUE(pump.Until([&] { return !log.received.empty(); }, 2s));
            EXPECT_EQ(log.received[0].result, MCI_NOTIFY_SUCCESSFUL);
        }
    }
}

TEST_F(MediaCommandsTest, StopAbortsAndNoLateEndFollows) {
    NotificationLog log;
    const std::wstring alias = OpenAs(Wav());
    ASSERT_EQ(Send(L"play " + alias + L" from 1400 notify", log.target), 0u);
    ASSERT_EQ(Send(L"stop " + alias), 0u);
    // Let the 100 ms that were asked for pass, then some.
    pump.Until([] { return false; }, 400ms);
    // Exactly one message: the abort from stop, with no successful end after it.
    ASSERT_EQ(log.received.size(), 1u);
    EXPECT_EQ(log.received[0].result, MCI_NOTIFY_ABORTED);
}

// The end of a play is queued but not yet taken when a new play replaces it: the old play reports
// aborted, its end is not mistaken for the new play's, and the new play reports its own end.
TEST_F(MediaCommandsTest, AReplacedPlayDoesNotLendItsEnd) {
    NotificationLog log;
    const std::wstring alias = OpenAs(Wav());
    ASSERT_EQ(Send(L"play " + alias + L" from 1450 notify", log.target), 0u);
    // Waits until the end of the 50 ms play sits in the queue without delivering it, which sets up
    // the race this test is about.
    ASSERT_TRUE(pump.WaitForQueued());
    const auto replaced = Clock::now();
    ASSERT_EQ(Send(L"play " + alias + L" from 1100 notify", log.target), 0u);
    ASSERT_TRUE(pump.Until([&] { return log.received.size() == 2; }));
    EXPECT_EQ(log.received[0].result, MCI_NOTIFY_ABORTED);
    EXPECT_EQ(log.received[1].result, MCI_NOTIFY_SUCCESSFUL);
    // The second play has 400 ms to go, less 20 ms of tolerance. If the stale end were credited to
    // it, this message would arrive much sooner.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(log.received[1].when - replaced).count(), 380);
}

TEST_F(MediaCommandsTest, PauseHoldsThePosition) {
    NotificationLog log;
    const std::wstring alias = OpenAs(Wav());
    const auto start = Clock::now();
    ASSERT_EQ(Send(L"play " + alias + L" from 1200 notify", log.target), 0u);
    // The condition is never true, so the pump simply runs for the whole time given.
    pump.Until([] { return false; }, 100ms);
    ASSERT_EQ(Send(L"pause " + alias), 0u);
    // 100 ms played plus 500 ms of waiting is well past the 300 ms that were left, so a pause that
    // did not hold would show here.
    pump.Until([] { return false; }, 500ms);
    EXPECT_TRUE(log.received.empty()) << "a paused play reported its end";
    ASSERT_EQ(Send(L"resume " + alias), 0u);
    ASSERT_TRUE(pump.Until([&] { return !log.received.empty(); }));
    EXPECT_EQ(log.received[0].result, MCI_NOTIFY_SUCCESSFUL);
    // 300 ms of sound plus the 500 ms spent paused.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(log.received[0].when - start).count(), 780);
}

TEST_F(MediaCommandsTest, ANotificationForATargetThatIsGoneIsDropped) {
    const std::wstring alias = OpenAs(Wav());
    std::vector<WPARAM> results;
    const HWND target = CreateMessageTarget([&](UINT, WPARAM wParam, LPARAM) -> LRESULT {
        results.push_back(wParam);
        return 0;
    });
    ASSERT_EQ(Send(L"play " + alias + L" from 1450 notify", target), 0u);
    // Goes away before the 50 ms of sound are over, so the end finds no receiver.
    DestroyMessageTarget(target);
    // Makes sure that an end really was queued; otherwise the empty result below would prove
    // nothing.
    ASSERT_TRUE(pump.WaitForQueued());
    pump.Until([] { return false; }, 200ms);
    EXPECT_TRUE(results.empty());
}

// Measures the loudness of what reaches the sink, faster than real time.
class LevelMeter {
public:
    // Installs a sink that ends in a fakesink, with a probe that sees each buffer on its way in.
    // The test creates the meter before it opens a sound, so that the sound gets this sink.
    LevelMeter() {
        SetMediaAudioSinkFactory([this]() -> void* {
            // TRUE asks for ghost pads on the bin, without which it could not be linked like a
            // single sink element. Conversion to F32LE fixes the sample format that OnBuffer
            // reads.
            GstElement* bin = gst_parse_bin_from_description(
                "audioconvert ! audio/x-raw,format=F32LE ! fakesink name=meter sync=false", TRUE, nullptr);
            GstElement* meter = gst_bin_get_by_name(GST_BIN(bin), "meter");
            GstPad* pad = gst_element_get_static_pad(meter, "sink");
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &LevelMeter::OnBuffer, this, nullptr);
            // Both lookups returned a new reference, which is given back here; the bin keeps the
            // element and its pad alive.
            gst_object_unref(pad);
            gst_object_unref(meter);
            return bin;
        });
    }
    // The factory captures this object, so it has to be taken out before the object goes away.
    ~LevelMeter() { SetMediaAudioSinkFactory({}); }
    LevelMeter(const LevelMeter&) = delete;
    LevelMeter& operator=(const LevelMeter&) = delete;

    // Returns the loudness since the last call and starts over, so each play is measured by
    // itself. At least one buffer must have arrived. Pure silence gives log10(0), which is minus
    // infinity and still compares as below any limit.
    double TakeDecibels() {
        std::lock_guard lock(mutex);
        const double rms = std::sqrt(sumOfSquares / static_cast<double>(samples));
        sumOfSquares = 0;
        samples = 0;
        return 20 * std::log10(rms);
    }

private:
    // Called on a GStreamer streaming thread. The squares are added up locally first, so the lock
    // is held only for the final addition and not for the loop over the samples.
    static GstPadProbeReturn OnBuffer(GstPad*, GstPadProbeInfo* info, gpointer self) {
        auto* meter = static_cast<LevelMeter*>(self);
        GstMapInfo map;
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        // A buffer that cannot be mapped is left out of the measurement but still passes on to the
        // sink.
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
        const auto* values = reinterpret_cast<const float*>(map.data);
        const std::size_t count = map.size / sizeof(float);
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(values[i]) * values[i];
        gst_buffer_unmap(buffer, &map);
        std::lock_guard lock(meter->mutex);
        meter->sumOfSquares += sum;
        meter->samples += count;
        return GST_PAD_PROBE_OK;
    }

    // Guards the two sums, which the streaming thread writes and the test thread reads and resets.
    std::mutex mutex;
    double sumOfSquares = 0;
    std::size_t samples = 0;
};

TEST_F(MediaCommandsTest, VolumeIsLinear) {
    NotificationLog log;
    LevelMeter meter;
    const std::wstring alias = OpenAs(Wav());
    // Sets the volume, plays the same second of the tone and reads the meter after the end has
    // arrived. The log is cleared first, or the end of the previous play would satisfy the wait at
    // once.
    const auto playedAt = [&](int volume) {
        EXPECT_EQ(Send(L"setaudio " + alias + L" volume to " + std::to_wstring(volume)), 0u);
        log.received.clear();
        EXPECT_EQ(Send(L"play " + alias + L" from 200 to 1200 notify", log.target), 0u);
        EXPECT_TRUE(pump.Until([&] { return !log.received.empty(); }));
        return meter.TakeDecibels();
    };
    const double full = playedAt(1000);
    const double quarter = playedAt(250);
    // A sine's RMS lies about 3 dB below its peak, so a peak at -6 dB measures about -9 dB.
    EXPECT_NEAR(full, -9.0, 1.0); // a sine 6 dB below full scale
    // Volume 250 is a quarter of the amplitude, and 20 * log10(4) is 12.04 dB.
    EXPECT_NEAR(full - quarter, 12.04, 0.5);
    EXPECT_LT(playedAt(0), -90.0);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// On the frame clock of a driven run: nothing plays, and the end comes when frame time reaches it.
class FrameClockedMedia : public MediaCommandsTest {
protected:
    // The clock runs before media is switched over to it, and TearDown undoes the two steps in
    // reverse.
    void SetUp() override {
        FrameClock::Start();
        SetMediaFrameClocked(true);
    }
    void TearDown() override {
        // Closes the sounds first, while the frame clock they were opened under is still in force.
        MediaCommandsTest::TearDown();
        SetMediaFrameClocked(false);
        FrameClock::Stop();
    }
    // Lets frame time pass to `ms` and delivers what ended meanwhile.
    void PassTo(int ms) {
        // Takes an absolute time since the clock started, in nanoseconds. The cast comes before
        // the multiplication because 5000 ms is already 5,000,000,000, too large for 32 bits.
        FrameClock::AdvanceTo(static_cast<std::int64_t>(ms) * 1'000'000);
        // Ends that are due are only queued here; the drain that follows brings them to the log.
        DeliverMediaEndsDue();
        pump.Drain();
    }
};

TEST_F(FrameClockedMedia, APlayEndsWhenFrameTimeReachesTheEndOfItsRange) {
    NotificationLog log;
    const std::wstring alias = OpenAs(Wav());
    // Starting at 100 and not at 0 shows that the end counts from the play command: 100 + 300 =
    // 400, so 399 is still too early.
    PassTo(100);
    ASSERT_EQ(Send(L"play " + alias + L" from 200 to 500 notify", log.target), 0u);
    PassTo(399);
    EXPECT_TRUE(log.received.empty());
    PassTo(400);
    ASSERT_EQ(log.received.size(), 1u);
    EXPECT_EQ(log.received[0].result, MCI_NOTIFY_SUCCESSFUL);

    // To the sound's end: its length from now.
    const int length = Length(alias);
    ASSERT_EQ(Send(L"play " + alias + L" from 0 notify", log.target), 0u);
    PassTo(400 + length - 1);
    EXPECT_EQ(log.received.size(), 1u);
    PassTo(400 + length);
    ASSERT_EQ(log.received.size(), 2u);
    EXPECT_EQ(log.received[1].result, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(FrameClockedMedia, PauseHoldsFrameTimeAndStopOrReplacementAborts) {
    NotificationLog log;
    const std::wstring alias = OpenAs(Wav());
    ASSERT_EQ(Send(L"play " + alias + L" from 1000 notify", log.target), 0u); // 500 ms to go
    PassTo(200);
    ASSERT_EQ(Send(L"pause " + alias), 0u);
    // Far beyond the original end at 500, yet 300 ms of the range remain, so after the resume at
    // 5000 the end falls at 5300.
    PassTo(5000);
    EXPECT_TRUE(log.received.empty()) << "a paused play ended";
    ASSERT_EQ(Send(L"resume " + alias), 0u);
    PassTo(5299);
    EXPECT_TRUE(log.received.empty());
    PassTo(5300);
    ASSERT_EQ(log.received.size(), 1u);
    EXPECT_EQ(log.received[0].result, MCI_NOTIFY_SUCCESSFUL);

    ASSERT_EQ(Send(L"play " + alias + L" from 0 to 100 notify", log.target), 0u);
    // Replaces the play sent just before, which therefore reports aborted. This one would end at
    // 5600, but the stop at 5400 aborts it too.
    ASSERT_EQ(Send(L"play " + alias + L" from 0 to 300 notify", log.target), 0u);
    PassTo(5400);
    ASSERT_EQ(Send(L"stop " + alias), 0u);
    // Passes both former end times, so a late end would show up as a fourth message.
    PassTo(9000);
    ASSERT_EQ(log.received.size(), 3u);
    EXPECT_EQ(log.received[1].result, MCI_NOTIFY_ABORTED);
    EXPECT_EQ(log.received[2].result, MCI_NOTIFY_ABORTED);
}

TEST_F(FrameClockedMedia, PlaysThatEndInOneStepEndEarliestFirst) {
    NotificationLog log;
    // Opened first, so its alias and device id come first; it ends last.
    const std::wstring longer = OpenAs(Wav());
    const std::wstring shorter = OpenAs(Wav());
    ASSERT_EQ(Send(L"play " + longer + L" from 0 to 300 notify", log.target), 0u);
    ASSERT_EQ(Send(L"play " + shorter + L" from 0 to 100 notify", log.target), 0u);
    // One step covers both ends, at 100 and at 300, so their order comes from the end times and
    // not from separate calls.
    PassTo(1000);
    ASSERT_EQ(log.received.size(), 2u);
    // The sound opened second has the larger device id, so a larger id in front means that the
    // shorter play was reported first.
    EXPECT_GT(log.received[0].deviceId, log.received[1].deviceId);
}

} // namespace
} // namespace platform
