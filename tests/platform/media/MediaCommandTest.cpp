/*
 * Feeds command strings to MediaCommand::Parse and checks the fields it fills in or the error code
 * it returns, where 0 means success. Parsing is tested alone: no sound is opened and no alias has
 * to exist. The last test builds commands from hostile file names, in which a quote must lead to
 * an error and not to extra words.
 */
#include "engine/platform/media/MediaCommand.h"

#include <gtest/gtest.h>

#include "engine/platform/media/MediaErrors.h"

namespace platform {
namespace {

TEST(MediaCommandTest, ParsesEveryFormTheEngineSends) {
    MediaCommand command;
    ASSERT_EQ(MediaCommand::Parse(L"open \"temp/audio0.mp3\" type mpegvideo alias audio0", command), 0u);
    EXPECT_EQ(command.verb, MediaVerb::Open);
    EXPECT_EQ(command.path, L"temp/audio0.mp3");
    EXPECT_EQ(command.deviceType, MediaDeviceType::MpegVideo);
    EXPECT_EQ(command.alias, L"audio0");

    ASSERT_EQ(MediaCommand::Parse(L"open \"my sounds/a b.wav\" type waveaudio alias audio1", command), 0u);
    // The blank belongs to the path, because the quotes hold the words together.
    EXPECT_EQ(command.path, L"my sounds/a b.wav");
    EXPECT_EQ(command.deviceType, MediaDeviceType::WaveAudio);
    ASSERT_EQ(MediaCommand::Parse(L"open \"x.mid\" type sequencer alias audio2", command), 0u);
    EXPECT_EQ(command.deviceType, MediaDeviceType::Sequencer);

    ASSERT_EQ(MediaCommand::Parse(L"play audio0 from 1000 to 2000 notify", command), 0u);
    EXPECT_EQ(command.verb, MediaVerb::Play);
    EXPECT_EQ(command.alias, L"audio0");
    EXPECT_EQ(command.from, 1000);
    EXPECT_EQ(command.to, 2000);
    EXPECT_TRUE(command.notify);

    // The same command object still holds the range and notify flag of the parse before, so these
    // checks also show that a parse clears what its text does not mention.
    ASSERT_EQ(MediaCommand::Parse(L"play audio7 from -5", command), 0u);
    // A negative position is a valid number to the parser; whether it fits the sound is decided
    // when the command is carried out.
    EXPECT_EQ(command.from, -5);
    EXPECT_FALSE(command.to.has_value());
    EXPECT_FALSE(command.notify);

    ASSERT_EQ(MediaCommand::Parse(L"setaudio audio0 volume to 250", command), 0u);
    EXPECT_EQ(command.verb, MediaVerb::SetVolume);
    EXPECT_EQ(command.volume, 250);

    const struct {
        const wchar_t* text;
        MediaVerb verb;
    } simple[] = {
        {L"set audio3 time format milliseconds", MediaVerb::SetTimeFormat},
        {L"status audio3 length", MediaVerb::StatusLength},
        {L"pause audio3", MediaVerb::Pause},
        {L"resume audio3", MediaVerb::Resume},
        {L"stop audio3", MediaVerb::Stop},
        {L"close audio3", MediaVerb::Close},
    };
    for (const auto& entry : simple) {
        SCOPED_TRACE(::testing::Message() << entry.text);
        ASSERT_EQ(MediaCommand::Parse(entry.text, command), 0u);
        EXPECT_EQ(command.verb, entry.verb);
        EXPECT_EQ(command.alias, L"audio3");
    }
}

TEST(MediaCommandTest, RefusesWhatDoesNotFit) {
    // Words must match in lower case and a quoted word is not taken for a verb or an alias. Text
    // that ends too early is a missing parameter, while a word in the wrong place is an
    // unrecognized keyword, as with anything after notify. A number with stray characters, a lone
    // minus or a value too large, such as 99999999999, is a bad integer and does not wrap around.
    const struct {
        const wchar_t* text;
        DWORD error;
    } cases[] = {
        {L"", MCIERR_UNRECOGNIZED_COMMAND},
        {L"   ", MCIERR_UNRECOGNIZED_COMMAND},
        {L"eject audio0", MCIERR_UNRECOGNIZED_COMMAND},
        {L"PLAY audio0 from 0", MCIERR_UNRECOGNIZED_COMMAND},
        {L"\"play\" audio0 from 0", MCIERR_UNRECOGNIZED_COMMAND},
        {L"open \"a.wav\" type cdaudio alias audio0", MCIERR_INVALID_DEVICE_NAME},
        {L"open \"a.wav\" type waveaudio", MCIERR_MISSING_PARAMETER},
        {L"open \"a.wav\" type waveaudio alias", MCIERR_MISSING_PARAMETER},
        {L"open \"a.wav\" type waveaudio alias audio0 wait", MCIERR_UNRECOGNIZED_KEYWORD},
        {L"open \"a.wav type waveaudio alias audio0", MCIERR_NO_CLOSING_QUOTE},
        {L"play audio0", MCIERR_MISSING_PARAMETER},
        {L"play audio0 from", MCIERR_MISSING_PARAMETER},
        {L"play audio0 from x1", MCIERR_BAD_INTEGER},
        {L"play audio0 from 12a", MCIERR_BAD_INTEGER},
        {L"play audio0 from -", MCIERR_BAD_INTEGER},
        {L"play audio0 from 99999999999", MCIERR_BAD_INTEGER},
        {L"play audio0 from 0 to", MCIERR_MISSING_PARAMETER},
        {L"play audio0 from 0 notify to 5", MCIERR_UNRECOGNIZED_KEYWORD},
        {L"play audio0 from 0 notify notify", MCIERR_UNRECOGNIZED_KEYWORD},
        {L"set audio0 time format frames", MCIERR_BAD_TIME_FORMAT},
        {L"set audio0 door open", MCIERR_UNRECOGNIZED_KEYWORD},
        {L"status audio0 position", MCIERR_UNRECOGNIZED_KEYWORD},
        {L"setaudio audio0 volume 5", MCIERR_UNRECOGNIZED_KEYWORD},
        {L"setaudio audio0 volume to", MCIERR_MISSING_PARAMETER},
        {L"stop", MCIERR_MISSING_PARAMETER},
        {L"stop audio0 now", MCIERR_UNRECOGNIZED_KEYWORD},
        {L"close \"audio0\"", MCIERR_MISSING_PARAMETER},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.text);
        MediaCommand command;
        EXPECT_EQ(MediaCommand::Parse(entry.text, command), entry.error);
    }
}

// The engine puts a file name between quotes; whatever the name holds, it must not be able to turn into
// other words of the command (another type, alias or option).
TEST(MediaCommandTest, PathsWithQuotesNeverParse) {
    // The third name is the hardest, since its quotes balance: the command reads open "x" type
    // waveaudio alias evil "y" and then the real type and alias. It must fail on the words left
    // over after the first alias.
    const wchar_t* paths[] = {
        L"a\"b.wav", L"x\" type waveaudio alias evil", L"x\" type waveaudio alias evil \"y", L"a\" \"b", L"\"", L"\"\"",
    };
    for (const wchar_t* path : paths) {
        const std::wstring text = std::wstring(L"open \"") + path + L"\" type mpegvideo alias audio0";
        SCOPED_TRACE(::testing::Message() << text);
        MediaCommand command;
        // Any error will do here; what matters is that the text is not accepted.
        EXPECT_NE(MediaCommand::Parse(text, command), 0u);
    }
}

} // namespace
} // namespace platform
