// Alone in its program, so that the first Audio of the process is made here.
#include "engine/media/Audio.h"

#include <gtest/gtest.h>

#include "tests/media/AudioTestSupport.h"
#include "tests/support/PostedMessagePump.h"

namespace {

// Checks that sounds from files and from resources draw their alias numbers from one count, in
// order of construction. The resource sits between two files, so it takes 1, and its extracted
// file is named after that alias. The third sound opens the same file as the first and still gets
// an alias of its own.
TEST(AudioAliasTest, FileResourceFileGetAudio0Audio1Audio2) {
    testing_support::PostedMessagePump pump;
    const testing_support::AudioTestFolder sounds;
    const Audio first{String(L"tone.mp3")};
    const Audio second(testing_support::AudioTestFolder::WAV_RESOURCE, String(L"WAV"));
    const Audio third{String(L"tone.mp3")};
    EXPECT_EQ(std::wstring(first.GetAlias().ToWideText()), L"audio0");
    EXPECT_EQ(std::wstring(second.GetAlias().ToWideText()), L"audio1");
    EXPECT_EQ(std::wstring(third.GetAlias().ToWideText()), L"audio2");
    EXPECT_EQ(std::wstring(second.GetPath().ToWideText()), L"temp/audio1.wav");
    EXPECT_EQ(sounds.Bytes("temp/audio1.wav"), sounds.Bytes("tone.wav"));
    EXPECT_TRUE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    EXPECT_TRUE(third.IsOpen());
}

} // namespace
