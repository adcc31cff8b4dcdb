// Sound files as they come: an MP3 that does not state its length, and files that cannot be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/platform/media/MediaCommands.h"
#include "tests/media/AudioTestSupport.h"
#include "tests/support/PostedMessagePump.h"
#include "tests/support/TestSounds.h"

namespace {

using testing_support::AudioTestFolder;
using testing_support::SoundKind;

class AudioFileTest : public ::testing::Test {
protected:
    testing_support::PostedMessagePump pump;
    AudioTestFolder sounds;
};

// Without a Xing or Info frame the stream states no length; it is estimated from the bitrate and the
// file's size, as players do, so plays from inside it are in range and do not end at once.
TEST_F(AudioFileTest, AConstantBitrateMp3WithoutALengthHeaderGetsItsLength) {
    constexpr int kMs = 10000;
    ASSERT_TRUE(testing_support::MakeTestSound(SoundKind::Mp3WithoutLengthHeader, kMs, "plain.mp3"));
    Audio audio{String(L"plain.mp3")};
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_NEAR(audio.GetLength(), kMs, 100);
    const std::wstring alias = audio.GetAlias().ToWideText();
    EXPECT_EQ(platform::SendMediaCommand(L"play " + alias + L" from 5000 to 6000", nullptr, 0, nullptr), 0u);
    EXPECT_EQ(platform::SendMediaCommand(L"stop " + alias, nullptr, 0, nullptr), 0u);
}

// A file that is there but cannot be played says so in one line naming the file and the cause.
TEST_F(AudioFileTest, EveryRefusedFileGetsOneLineSayingWhy) {
    std::vector<char> wav = sounds.Bytes("tone.wav");
    std::ofstream("empty.wav", std::ios::binary).flush();
    std::ofstream("cut.wav", std::ios::binary).write(wav.data(), 30);
    std::ofstream("noise.mp3", std::ios::binary) << std::string(5000, '\x5a');
    std::filesystem::create_directory("folder.wav");
    std::filesystem::copy_file("tone.wav", "q\"uote.wav");
    const struct {
        const wchar_t* file;
        const char* cause;
    } cases[] = {
        {L"empty.wav", "the file is empty"},
        {L"cut.wav", "the file does not decode as a sound (damaged, or not the type its name says)"},
        {L"noise.mp3", "the file does not decode as a sound (damaged, or not the type its name says)"},
        {L"bad.wav", "the file does not decode as a sound (damaged, or not the type its name says)"},
        {L"folder.wav", "it is not a regular file"},
        {L"q\"uote.wav", "its name holds a double quote, which the sound device cannot take"},
    };
    for (const auto& test : cases) {
        testing::internal::CaptureStderr();
        const Audio audio{String(test.file)};
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string name(test.file, test.file + std::wcslen(test.file));
        EXPECT_FALSE(audio.IsOpen()) << name << " length " << audio.GetLength();
        // The one note that no sound device is there may come first.
        std::vector<std::string> aboutSounds;
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("[zumvo] sound ", 0) == 0) aboutSounds.push_back(line);
        EXPECT_EQ(aboutSounds, std::vector<std::string>{"[zumvo] sound \"" + name + "\" is not played: " + test.cause})
            << said;
    }
    // A missing resource is said once: its empty file is not reported as empty as well.
    testing::internal::CaptureStderr();
    const Audio missing(999, String(L"MP3"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "[zumvo] sound resource 999 of type \"MP3\" is not played: the program has no such resource\n");
}

} // namespace
