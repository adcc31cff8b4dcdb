/*
 * Checks how a run is set up from variables and then driven. From() stands in for the environment,
 * RunSettings::Read turns its values into settings or into an error, and DrivenRun takes those
 * settings over and answers by frame number. The two small parsers behind the capture variables,
 * FrameSelection and CapturePattern, are also tested by themselves, since Read passes on their
 * results.
 */
#include "engine/platform/headless/RunSettings.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/platform/headless/CapturePattern.h"
#include "engine/platform/headless/DrivenRun.h"
#include "engine/platform/headless/FrameSelection.h"

namespace platform {
namespace {

// The lambda captures the map by value because callers pass temporaries, which are gone once the
// full expression ends. The pointer it returns points into that captured copy, so it is good only
// while the lookup lives.
RunSettings::Lookup From(const std::map<std::string, std::string>& variables) {
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        // Null means unset and "" means set but empty. The first test needs both, to show that
        // Read treats them alike.
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(RunSettings, NothingSetIsAnOrdinaryRunAndEmptyValuesCountAsUnset) {
    for (const auto& variables : {std::map<std::string, std::string>{},
                                  {{"ZUMVO_HEADLESS", ""}, {"ZUMVO_FRAMES", ""}, {"ZUMVO_CAPTURE", ""}}}) {
        RunSettings settings;
        std::string error;
        ASSERT_TRUE(RunSettings::Read(From(variables), settings, error)) << error;
        EXPECT_FALSE(settings.IsDriven());
        // A seed that was not given stays empty and is not zero, as 0 is itself a seed that may be
        // asked for.
        EXPECT_FALSE(settings.seed);
    }
}

TEST(RunSettings, ReadsEachSetting) {
    RunSettings settings;
    std::string error;
    // 4294967295 is 2^32 - 1, the largest seed accepted; one more is among the refused values
    // below.
    ASSERT_TRUE(RunSettings::Read(From({{"ZUMVO_HEADLESS", "1"},
                                        {"ZUMVO_FIXED_STEP", "0.016667"},
                                        {"ZUMVO_SEED", "4294967295"},
                                        {"ZUMVO_FRAMES", "300"},
                                        {"ZUMVO_CAPTURE", "out/f-%04d.png"},
                                        {"ZUMVO_CAPTURE_FRAMES", "10,50,100-120"}}),
                                  settings, error))
        << error;
    EXPECT_TRUE(settings.IsDriven());
    EXPECT_TRUE(settings.headless);
    // Compared without a tolerance: the text must be read to the same value as the literal.
    EXPECT_EQ(settings.fixedStep, 0.016667);
    EXPECT_EQ(settings.seed, 4294967295u);
    EXPECT_EQ(settings.frames, 300);
    ASSERT_TRUE(settings.capture);
    // %04d pads 7 to four digits.
    EXPECT_EQ(settings.capture->FileName(7), "out/f-0007.png");
    EXPECT_TRUE(settings.captureFrames.Contains(110));
    EXPECT_FALSE(settings.hasScript);

    // The seed alone changes rand() but leaves the loop as it is.
    ASSERT_TRUE(RunSettings::Read(From({{"ZUMVO_SEED", "12"}, {"ZUMVO_HEADLESS", "0"}}), settings, error));
    // The settings filled by the first read are used again. Whatever made that run a driven one
    // must be gone after this read, or IsDriven() would still be true.
    EXPECT_EQ(settings.seed, 12u);
    EXPECT_FALSE(settings.IsDriven());
}

TEST(RunSettings, AValueThatDoesNotFitFailsWithTheVariableAndWhatWasExpected) {
    // Most messages open with the variable and its value, but those for ZUMVO_INPUT open with the
    // path. The two capture variables need each other, so either one alone is refused. "f.png"
    // with "all" has two mistakes, no number field and no ZUMVO_FRAMES, and the expected message
    // fixes which is reported: the file name. "inf" matters because common number parsers accept
    // it, so the range has to turn it down.
    const struct {
        std::map<std::string, std::string> variables;
        const char* message;
    } cases[] = {
        {{{"ZUMVO_HEADLESS", "yes"}}, "ZUMVO_HEADLESS=yes: expected 1 (no window) or 0"},
        {{{"ZUMVO_FIXED_STEP", "0"}},
         "ZUMVO_FIXED_STEP=0: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"ZUMVO_FIXED_STEP", "-0.1"}},
         "ZUMVO_FIXED_STEP=-0.1: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"ZUMVO_FIXED_STEP", "1/60"}},
         "ZUMVO_FIXED_STEP=1/60: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"ZUMVO_FIXED_STEP", "inf"}},
         "ZUMVO_FIXED_STEP=inf: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"ZUMVO_FIXED_STEP", "1000"}},
         "ZUMVO_FIXED_STEP=1000: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"ZUMVO_FIXED_STEP", "1e9"}},
         "ZUMVO_FIXED_STEP=1e9: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"ZUMVO_FIXED_STEP", "1e10"}},
         "ZUMVO_FIXED_STEP=1e10: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"ZUMVO_SEED", "4294967296"}}, "ZUMVO_SEED=4294967296: expected a whole number from 0 to 4294967295"},
        {{{"ZUMVO_SEED", "12a"}}, "ZUMVO_SEED=12a: expected a whole number from 0 to 4294967295"},
        {{{"ZUMVO_FRAMES", "0"}}, "ZUMVO_FRAMES=0: expected a number of frames from 1"},
        {{{"ZUMVO_CAPTURE", "f%d.png"}},
         "ZUMVO_CAPTURE=f%d.png: expected ZUMVO_CAPTURE_FRAMES beside it, such as 10,50 or all"},
        {{{"ZUMVO_CAPTURE_FRAMES", "all"}},
         "ZUMVO_CAPTURE_FRAMES=all: expected ZUMVO_CAPTURE beside it, such as out/frame-%04d.png"},
        {{{"ZUMVO_CAPTURE", "f.png"}, {"ZUMVO_CAPTURE_FRAMES", "all"}},
         "ZUMVO_CAPTURE=f.png: expected a file name with one frame number field such as out/frame-%04d.png"},
        {{{"ZUMVO_CAPTURE", "f%d.png"}, {"ZUMVO_CAPTURE_FRAMES", "3-1"}},
         "ZUMVO_CAPTURE_FRAMES=3-1: expected \"all\" or frame numbers from 1 and ranges such as 10,50,100-120, found "
         "\"3-1\""},
        {{{"ZUMVO_INPUT", "/nonexistent/in.txt"}}, "/nonexistent/in.txt: cannot read the input script"},
        {{{"ZUMVO_INPUT", "/"}}, "/: cannot read the input script: not a regular file (a directory)"},
        // Every frame of a run without an end would be written for as long as it lasts.
        {{{"ZUMVO_CAPTURE", "f%d.png"}, {"ZUMVO_CAPTURE_FRAMES", "all"}},
         "ZUMVO_CAPTURE_FRAMES=all: expected ZUMVO_FRAMES beside it, such as 300: \"all\" needs an end"},
    };
    for (const auto& bad : cases) {
        RunSettings settings;
        std::string error;
        EXPECT_FALSE(RunSettings::Read(From(bad.variables), settings, error)) << bad.message;
        EXPECT_EQ(error, bad.message);
    }
}

TEST(FrameSelection, ChoosesListedFramesAndRangesOrAll) {
    FrameSelection chosen;
    std::string error;
    // The list is out of order on purpose: 3 comes last but must still be found.
    ASSERT_TRUE(FrameSelection::Parse("10,50,100-120,3", chosen, error)) << error;
    for (const long long frame : {3, 10, 50, 100, 111, 120}) EXPECT_TRUE(chosen.Contains(frame)) << frame;
    // 99 and 121 lie just outside the range, whose two ends, 100 and 120, belong to it.
    for (const long long frame : {1, 2, 11, 99, 121}) EXPECT_FALSE(chosen.Contains(frame)) << frame;
    // The highest frame chosen, not the one written last, which is 3.
    EXPECT_EQ(chosen.Last(), 120);

    ASSERT_TRUE(FrameSelection::Parse("all", chosen, error));
    EXPECT_TRUE(chosen.Contains(1));
    EXPECT_TRUE(chosen.Contains(123456789));
    // "all" has no last frame. Read asks for ZUMVO_FRAMES beside it for the same reason.
    EXPECT_FALSE(chosen.Last());

    for (const char* bad : {"", "0", "1,,2", "1,", "5-", "-5", "4-2", "1 2", "a", "1-2-3", "+3"}) {
        EXPECT_FALSE(FrameSelection::Parse(bad, chosen, error)) << bad;
        // On the first round the selection still holds "all" from above, so this also shows that a
        // failed parse clears what was there before.
        EXPECT_TRUE(chosen.IsEmpty()) << bad;
    }
}

TEST(CapturePattern, OneFrameNumberFieldWithOptionalZerosAndWidth) {
    // The width is a minimum: 7 becomes 0007, while 123456 keeps its six digits. Without the 0 the
    // padding is spaces, so %3d turns 5 into two spaces and a 5. "%%" stands for one percent sign
    // and doesn't count as the field.
    const struct {
        const char* pattern;
        long long frame;
        const char* name;
    } cases[] = {
        {"out/frame-%04d.png", 7, "out/frame-0007.png"},
        {"out/frame-%04d.png", 123456, "out/frame-123456.png"},
        {"%d.png", 42, "42.png"},
        {"f%3d.png", 5, "f  5.png"},
        {"100%%-%d.png", 1, "100%-1.png"},
    };
    for (const auto& good : cases) {
        CapturePattern pattern;
        std::string error;
        ASSERT_TRUE(CapturePattern::Parse(good.pattern, pattern, error)) << good.pattern << ": " << error;
        EXPECT_EQ(pattern.FileName(good.frame), good.name);
    }
    // "%%d.png" looks as if it had a field, but it is an escaped percent sign followed by a plain
    // d. Two fields are refused as well as none.
    for (const char* bad : {"frame.png", "%d-%d.png", "%s.png", "%x.png", "%-4d.png", "f%", "%99d.png", "%%d.png"}) {
        CapturePattern pattern;
        std::string error;
        EXPECT_FALSE(CapturePattern::Parse(bad, pattern, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(DrivenRun, HandsOutEachFramesEventsOnceAndKeepsTheFrameClockFromDrifting) {
    RunSettings settings;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("2 key down a\n2 key up a\n5 quit\n9 quit\n", "s", settings.script, error));
    settings.fixedStep = 0.016667;
    settings.frames = 6;
    // The settings are moved in here, so nothing below may read them.
    DrivenRun run(std::move(settings));
    EXPECT_TRUE(run.TakeEvents(1).empty());
    // Taking events uses them up: both lines for frame 2 come now, and a second call for that
    // frame gets nothing.
    EXPECT_EQ(run.TakeEvents(2).size(), 2u);
    EXPECT_TRUE(run.TakeEvents(2).empty());
    // A frame that skips ahead takes what was due before it too.
    EXPECT_EQ(run.TakeEvents(6).size(), 1u);
    // settings.frames is 6 and frames count from 1, so frame 6 ends the run.
    EXPECT_FALSE(run.IsLastFrame(5));
    EXPECT_TRUE(run.IsLastFrame(6));
    // Computed from the frame number, not summed step by step.
    EXPECT_EQ(run.FrameEndTime(1), 16'667'000);
    // The times are in nanoseconds: 0.016667 s is 16,667,000 ns, and 60,000 times that is
    // 1,000,020,000,000. Exact equality leaves no room for rounding errors that pile up.
    EXPECT_EQ(run.FrameEndTime(60'000), 1'000'020'000'000);
    EXPECT_EQ(run.Unreached(6), std::vector<std::string>{"ZUMVO_INPUT: 1 event never happened: the run ended after "
                                                         "frame 6, and line 4 is for frame 9"});
}

} // namespace
} // namespace platform
