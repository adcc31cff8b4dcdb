// A game run with no display, driven frame by frame by the engine: the probe game reports what it was
// given, and the tests check it against the frame clock, the script and the captures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageDecoder.h"
#include "tests/e2e/Process.h"
#include "tests/headless/HeadlessRun.h"

namespace {

using headless::RunHeadless;

// Puts the probe's path in front, since RunHeadless takes the first argument as the program.
// Settings reach the engine through the environment, options reach the probe through its command
// line.
headless::RunResult Probe(const std::map<std::string, std::string>& settings, std::vector<std::string> options = {}) {
    options.insert(options.begin(), PROBE_BINARY);
    return RunHeadless(options, settings);
}

// `count` key events, all in frame 1, then a quit.
std::string Keys(int count) {
    // Even numbers press and odd ones release, so `count` lines plus the quit line come out.
    std::string text;
    for (int i = 0; i < count; ++i) text += i % 2 == 0 ? "1 key down a\n" : "1 key up a\n";
    return text + "1 quit\n";
}

// The folder is used as a plain prefix: "…/many-" gives the file "…/many-input.txt" and not a
// folder of that name. This lets one test write two scripts side by side.
std::string Script(const std::string& folder, const std::string& text) {
    const std::string path = folder + "input.txt";
    headless::WriteFile(path, text);
    return path;
}

TEST(HeadlessRun, OnAFixedStepEveryUpdateGetsTheStepAndEveryClockFollowsTheFrames) {
    // 50 frames of 20 ms make one second of frame time, however long the run really takes.
    const auto run = Probe({{"FIXED_STEP", "0.02"}, {"FRAMES", "50"}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto updates = run.LinesStartingWith("update ");
    // An ASSERT, because with a wrong count the numbering checked in the loop would mean nothing.
    ASSERT_EQ(updates.size(), 50u) << run.output;
    for (std::size_t i = 0; i < updates.size(); ++i) {
        long frame = 0;
        double elapsed = 0, watch = 0;
        unsigned long tick = 0;
        // The format repeats the one in the probe's GameUpdate, so the two have to change
        // together; fewer than 4 values means that they no longer agree.
        ASSERT_EQ(std::sscanf(updates[i].c_str(), "update %ld %lf watch %lf tick %lu", &frame, &elapsed, &watch, &tick),
                  4);
        EXPECT_EQ(frame, static_cast<long>(i + 1));
        // Exact comparison works here: the step is printed with nine decimals, and 0.020000000
        // reads back as the same double as 0.02.
        EXPECT_EQ(elapsed, 0.02);
        // The stopwatch started at frame time 0 (GameBegin); frame n ends at n x 20 ms.
        EXPECT_NEAR(watch, 0.02 * frame, 1e-9) << updates[i];
        // The tick count follows the frames as well: 20 in frame 1, 1000 in frame 50.
        EXPECT_EQ(tick, static_cast<unsigned long>(20 * frame)) << updates[i];
    }
    EXPECT_TRUE(run.HasLine("finish frames 50")) << run.output;
}

TEST(HeadlessRun, TimersFireOnFrameTimeAndCompleteBeforeTheNextFrame) {
    // 100 ms in 20 ms frames: tick k falls due as frame 5k ends its time, before that frame's update.
    const auto run = Probe({{"FIXED_STEP", "0.02"}, {"FRAMES", "50"}}, {"--timer", "100"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto ticks = run.LinesStartingWith("timer ");
    // 50 frames of 20 ms hold 1000 ms, which is ten periods of 100 ms, the last one ending
    // together with frame 50.
    ASSERT_EQ(ticks.size(), 10u) << run.output;
    for (int k = 1; k <= 10; ++k) {
        // Tick 1 is due at 100 ms, the end of frame 5's time. Four updates have been counted then,
        // so it says frame 4; tick 10 says frame 49.
        EXPECT_EQ(ticks[k - 1], "timer " + std::to_string(k) + " frame " + std::to_string(5 * k - 1));
    }
}

TEST(HeadlessRun, KeysFromTheScriptReachTheKeyboardThreadsPollsAsRealKeysDo) {
    const std::string folder = headless::FreshFolder("keys");
    // Left is released in frame 30 and reported with 29 updates seen. The tap on a begins and ends
    // in frame 40, so no poll finds it down and no stroke follows. Escape goes down by its code 27
    // and up by its name, which shows that both mean one key. It is released in frame 48 with
    // Shift still held, so its line says shift 1; Shift's own stroke comes after its release and
    // says 0.
    const auto run = Probe({{"FIXED_STEP", "0.016667"},
                            {"FRAMES", "60"},
                            {"INPUT", Script(folder, "# a long hold, a tap too short for a poll, shift held\n"
                                                     "3 key down Left\n30 key up Left\n"
                                                     "40 key down a\n40 key up a\n"
                                                     "45 key down Shift_L\n46 key down 27\n"
                                                     "48 key up Escape\n49 key up Shift_L\n")}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A stroke comes at the first poll after the release, which frame n's time holds; the game has seen
    // n - 1 updates then.
    EXPECT_EQ(
        run.LinesStartingWith("key "),
        (std::vector<std::string>{"key 37 frame 29 shift 0", "key 27 frame 47 shift 1", "key 16 frame 48 shift 0"}))
        << run.output;
}

// F1 (112), the keypad's 3 (99) and P (80): codes the string key list would fold into letters.
TEST(HeadlessRun, FunctionKeypadAndLetterKeysReachTheMainThreadOncePerPressAndAreWatchedByCode) {
    const std::string folder = headless::FreshFolder("frame-keys");
    // F1 goes down twice without a release between, which makes the second one a repeat. The
    // keypad's 3 appears as a hold of three frames and later as a tap within frame 40. The p of
    // frame 30 comes as a key and as text, since the script treats these as separate events.
    const auto run = Probe({{"FIXED_STEP", "0.016667"},
                            {"FRAMES", "45"},
                            {"INPUT", Script(folder, "10 key down F1\n11 key down F1\n13 key up F1\n"
                                                     "20 key down KP_3\n23 key up KP_3\n"
                                                     "30 key down p\n30 text p\n33 key up p\n"
                                                     "40 key down KP_3\n40 key up KP_3\n")}},
                           {"--frame-keys"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Callbacks come as the frame's messages are handled, before its update: frame n's events after
    // n - 1 updates. A second key-down of a held key is its repeat.
    EXPECT_EQ(run.LinesStartingWith("down "),
              (std::vector<std::string>{"down 112 repeat 0 frame 9", "down 112 repeat 1 frame 10",
                                        "down 99 repeat 0 frame 19", "down 80 repeat 0 frame 29",
                                        "down 99 repeat 0 frame 39"}))
        << run.output;
    // The tap's release in frame 40 says frame 39, the same number as its press, as both are
    // handled before that frame's update.
    EXPECT_EQ(run.LinesStartingWith("up "),
              (std::vector<std::string>{"up 112 frame 12", "up 99 frame 22", "up 80 frame 32", "up 99 frame 39"}))
        << run.output;
    // Pressing p alone does not produce text; the single line comes from the script's own text
    // event.
    EXPECT_EQ(run.LinesStartingWith("text "), (std::vector<std::string>{"text p frame 29"})) << run.output;
    // Exactly one frame per press and per release, the repeat included; a tap inside one frame gives both
    // in the same frame and is never seen held.
    EXPECT_EQ(run.LinesStartingWith("pressed "),
              (std::vector<std::string>{"pressed 112 frame 10", "pressed 99 frame 20", "pressed 80 frame 30",
                                        "pressed 99 frame 40"}))
        << run.output;
    // These lines are written inside the update, after the frame has been counted, so they carry
    // the script's own frame numbers. The callbacks above are one lower for the same events.
    EXPECT_EQ(run.LinesStartingWith("released "),
              (std::vector<std::string>{"released 112 frame 13", "released 99 frame 23", "released 80 frame 33",
                                        "released 99 frame 40"}))
        << run.output;
    // Down from frame 10 until the release in frame 13, so it is held in the updates 10, 11 and
    // 12.
    EXPECT_EQ(run.LinesStartingWith("held 112 ").size(), 3u) << run.output;
    // By the time of update 40 the keypad's 3 is up again, so that frame shows the press and the
    // release without a hold.
    EXPECT_FALSE(run.HasLine("held 99 frame 40")) << run.output;
    // Watched by code, each hold is one KeyStroke at its release; the tap between two polls is none.
    EXPECT_EQ(
        run.LinesStartingWith("key "),
        (std::vector<std::string>{"key 112 frame 12 shift 0", "key 99 frame 22 shift 0", "key 80 frame 32 shift 0"}))
        << run.output;
}

TEST(HeadlessRun, MouseAndWheelEventsComeWithTheirPositionsAndFlagsAndShowInTheCapture) {
    const std::string folder = headless::FreshFolder("mouse");
    // The button events in the script have no position of their own and take the one of the last
    // move: 30, 40 for the left press and 50, 60 for the release two frames later. One frame is
    // captured, the fourth, which is also the frame of the second move.
    const auto run = Probe({{"FIXED_STEP", "0.02"},
                            {"FRAMES", "6"},
                            {"CAPTURE", folder + "frame-%d.png"},
                            {"CAPTURE_FRAMES", "4"},
                            {"INPUT", Script(folder, "2 mouse move 30 40\n3 mouse down left\n4 mouse move 50 60\n"
                                                     "5 mouse up left\n6 mouse down right\n6 mouse up right\n"
                                                     "6 wheel -360\n6 key down Shift_L\n6 wheel 120\n")}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Flag 1 means that the left button is down. The second move comes between its press and its
    // release, the first one before both.
    EXPECT_EQ(run.LinesStartingWith("move "),
              (std::vector<std::string>{"move 30 40 flags 0 frame 1", "move 50 60 flags 1 frame 3"}));
    EXPECT_EQ(
        run.LinesStartingWith("button "),
        (std::vector<std::string>{"button left down 30 40 flags 1 frame 2", "button left up 50 60 flags 0 frame 4",
                                  "button right down 50 60 flags 2 frame 5", "button right up 50 60 flags 0 frame 5"}));
    // The picture is read back with the engine's own decoder, and its size must be the 160 x 120
    // that the probe sets in GameConfigure.
    const auto picture = platform::DecodeImageFile(platform::FromUtf8(folder + "frame-4.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 160);
    EXPECT_EQ(picture->GetHeight(), 120);
    // The frame's bar is 4 pixels long; the pointer's square sits at 50, 60.
    EXPECT_EQ(picture->GetPixel(3, 10), 0xFFC82828u);
    // The first column after the bar. Together with the red pixel at 3 it fixes the bar's length
    // at exactly 4, so a picture of frame 3 or 5 would fail.
    EXPECT_EQ(picture->GetPixel(4, 10), 0xFFFFFFFFu);
    // The probe's COLOR(40, 40, 200, 255), with alpha in the top byte, then red, green and blue.
    EXPECT_EQ(picture->GetPixel(50, 60), 0xFF2828C8u);
    // The pointer stood here in frames 2 and 3. White shows that the move of frame 4 was handled
    // before the paint and that the old square was wiped.
    EXPECT_EQ(picture->GetPixel(30, 40), 0xFFFFFFFFu);
}

TEST(HeadlessRun, QuitInTheScriptEndsTheRunAsAClosedWindowDoes) {
    const std::string folder = headless::FreshFolder("quit");
    // No FRAMES setting here, so the script's quit is what ends the run.
    const auto run = Probe({{"FIXED_STEP", "0.02"}, {"INPUT", Script(folder, "10 quit\n")}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The quit is handled with frame 10's events, ahead of its update, so nine updates remain.
    EXPECT_EQ(run.LinesStartingWith("update ").size(), 9u);
    // The finish line shows that GameFinish was still called, which a killed process would not
    // have done.
    EXPECT_TRUE(run.HasLine("finish frames 9")) << run.output;
}

TEST(HeadlessRun, AGameThatEndsItselfEndsTheRunWithItsCode) {
    // The request comes from inside update 7, so that frame still counts. A quit from the script
    // in frame 7 would leave 6.
    const auto run = Probe({{"FIXED_STEP", "0.02"}}, {"--quit-at", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.HasLine("finish frames 7")) << run.output;
}

TEST(HeadlessRun, AMalformedScriptOrSettingStopsTheRunBeforeTheGameIsConfigured) {
    const std::string folder = headless::FreshFolder("malformed");
    const std::string script = Script(folder, "1 key down Left\n\n# fine so far\n4 mouse move 10\n");
    // Each case is one way to get a setting wrong, with the full text expected for it. The message
    // is compared as a whole line, so a new wording in the engine has to be repeated here.
    const struct {
        std::map<std::string, std::string> settings;
        std::string message;
    } cases[] = {
        {{{"INPUT", script}},
         script + ":4: expected x and y as whole numbers from 0 to 32767 after \"mouse move\", "
                  "found the end of the line"},
        {{{"INPUT", folder + "missing.txt"}}, folder + "missing.txt: cannot read the input script"},
        {{{"FIXED_STEP", "0"}}, "ZUMVO_FIXED_STEP=0: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        {{{"FIXED_STEP", "1e10"}},
         "ZUMVO_FIXED_STEP=1e10: expected seconds per frame from 0.000001 to 1, such as 0.016667"},
        // A directory is not an empty script, and a frame's events beyond what the queue holds are not lost.
        {{{"INPUT", folder}}, folder + ": cannot read the input script: not a regular file (a directory)"},
        {{{"INPUT", Script(folder + "many-", Keys(70000))}},
         folder + "many-input.txt:10001: expected at most 10000 events in frame 1 (text is one event per 31 "
                  "bytes), found more"},
        {{{"CAPTURE", folder + "%d.png"}, {"CAPTURE_FRAMES", "all"}},
         "ZUMVO_CAPTURE_FRAMES=all: expected ZUMVO_FRAMES beside it, such as 300: \"all\" needs an end"},
    };
    // Each case gets a process of its own, since the first mistake ends the run.
    for (const auto& bad : cases) {
        const auto run = Probe(bad.settings);
        // Code 2 stands for a setting or script that was refused, 3 in the tests below for a
        // capture that failed.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_TRUE(run.HasLine("[zumvo] " + bad.message)) << run.output;
        // The probe reports "configure" at the end of GameConfigure, so its absence shows that the
        // engine stopped before the game was set up.
        EXPECT_EQ(run.output.find("configure"), std::string::npos) << run.output;
    }
}

// A frame that was to be captured and could not be written ends the run after that frame, with exit
// code 3: a picture left from an earlier run must never pass for this one's.
TEST(HeadlessRun, ACaptureThatCannotBeWrittenEndsTheRunWithExitCodeThree) {
    const std::string folder = headless::FreshFolder("capture-fails");
    // A FIFO stands where frame 2's picture should go. Opening one for writing waits for a reader,
    // and here there is none, so an engine that did not look at the file type first would hang
    // until the time limit.
    ASSERT_EQ(mkfifo((folder + "fifo-2.png").c_str(), 0600), 0);
    // The second obstacle is a folder under the picture's name. As with the FIFO, frame 1's name
    // is free, so the failure comes after a capture that worked.
    std::filesystem::create_directories(folder + "dir-2.png");
    // Three obstacles, with the first frame that each one stops. Under /proc/self no file can be
    // created, so that pattern fails at frame 1.
    const struct {
        std::string pattern;
        int frame; // the first that cannot be written
        std::string cause;
    } cases[] = {
        {folder + "fifo-%d.png", 2, "not a regular file (a FIFO), so not written"},
        {folder + "dir-%d.png", 2, "not a regular file (a directory), so not written"},
        {"/proc/self/x%d.png", 1, "cannot be written: No such file or directory"},
    };
    for (const auto& c : cases) {
        // Names the pattern in any failure below, since the three cases share the same checks.
        SCOPED_TRACE(c.pattern);
        // A capture is asked for in each of the 50 frames, so a run that carried on after the
        // failure would show in the frame count.
        const auto run =
            Probe({{"FIXED_STEP", "0.02"}, {"FRAMES", "50"}, {"CAPTURE", c.pattern}, {"CAPTURE_FRAMES", "1-50"}}, {});
        const std::string frame = std::to_string(c.frame);
        // Builds the name the engine should report, by cutting the pattern at its % and adding the
        // number: "fifo-%d.png" with frame 2 becomes "fifo-2.png".
        const std::string file = c.pattern.substr(0, c.pattern.find('%')) + frame + ".png";
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_TRUE(run.HasLine("[zumvo] ZUMVO_CAPTURE: frame " + frame + " could not be written to " + file))
            << run.output;
        EXPECT_TRUE(run.HasLine("[zumvo] " + file + ": " + c.cause + "; the run ends with exit code 3")) << run.output;
        // The frame that failed is completed and GameFinish is called: 2 frames for the first two
        // cases, 1 for the last.
        EXPECT_TRUE(run.HasLine("finish frames " + frame)) << run.output;
    }
}

// A capture pattern that names the input script (here frame 3's file) must not write over it.
TEST(HeadlessRun, ACaptureNeverWritesOverTheInputScript) {
    const std::string folder = headless::FreshFolder("capture-over-script");
    const std::string text = "1 key down Left\n2 key up Left\n";
    // The script has the name that the pattern below gives to frame 3, so frames 1 and 2 can be
    // written before the two meet.
    const std::string script = folder + "shot-3.png";
    headless::WriteFile(script, text);
    // The script's events lie in frames 1 and 2. It has been read long before frame 3, and the
    // file must survive even so.
    const auto run = Probe({{"FIXED_STEP", "0.02"},
                            {"FRAMES", "10"},
                            {"INPUT", script},
                            {"CAPTURE", folder + "shot-%d.png"},
                            {"CAPTURE_FRAMES", "1-10"}},
                           {});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_TRUE(run.HasLine("[zumvo] " + script +
                            ": it is the input script (ZUMVO_INPUT), which a capture never overwrites; the run "
                            "ends with exit code 3"))
        << run.output;
    // Read back byte for byte, because an exit code of 3 alone would not show that the file had
    // been left as it was.
    std::ifstream kept(script, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    // Frame 2's picture proves that capturing worked up to the clash, so the failure is due to
    // frame 3's name.
    EXPECT_TRUE(std::filesystem::exists(folder + "shot-2.png"));
}

TEST(HeadlessRun, ScriptEventsAndCapturesPastTheLastFrameAreReported) {
    const std::string folder = headless::FreshFolder("past-the-end");
    // Ten frames, with events and captures on both sides of that end. Of the script's three lines
    // the first takes place and two do not; of the captures, frame 5 is reached and 12 to 15 are
    // not.
    const auto run = Probe({{"FIXED_STEP", "0.02"},
                            {"FRAMES", "10"},
                            {"CAPTURE", folder + "f%03d.png"},
                            {"CAPTURE_FRAMES", "5,12-15"},
                            {"INPUT", Script(folder, "3 key down Left\n20 key up Left\n21 quit\n")}});
    // Leftovers are reported but do not count as a failure, so the exit code stays 0.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.HasLine("[zumvo] ZUMVO_INPUT: 2 events never happened: the run ended after frame 10, and line 2 is "
                            "for frame 20"))
        << run.output;
    // One line covers the whole range of missed captures by naming its last frame, 15.
    EXPECT_TRUE(run.HasLine("[zumvo] ZUMVO_CAPTURE_FRAMES: frame 15 was never captured: the run ended after frame 10"))
        << run.output;
    // The %03d in the pattern fills the number up to three digits, hence f005 and not f5.
    EXPECT_TRUE(std::filesystem::exists(folder + "f005.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "f012.png"));
}

TEST(HeadlessRun, WithoutTheFrameLoopEveryFrameIsOnePaintAndIsCaptured) {
    const std::string folder = headless::FreshFolder("no-frame-loop");
    // "all" is accepted here because FRAMES gives the run an end. The script holds Left from frame
    // 2 to frame 4 to show that input works in this mode too.
    const auto run = Probe({{"FIXED_STEP", "0.02"},
                            {"FRAMES", "5"},
                            {"CAPTURE", folder + "%d.png"},
                            {"CAPTURE_FRAMES", "all"},
                            {"INPUT", Script(folder, "2 key down Left\n4 key up Left\n")}},
                           {"--no-frame-loop"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The engine does not call GameUpdate without the frame loop, so the probe numbers its paints
    // instead.
    EXPECT_TRUE(run.LinesStartingWith("update ").empty());
    EXPECT_EQ(run.LinesStartingWith("paint "),
              (std::vector<std::string>{"paint 1", "paint 2", "paint 3", "paint 4", "paint 5"}));
    // The keyboard thread works as with the frame loop: the stroke comes before the fourth paint.
    EXPECT_TRUE(run.HasLine("key 37 frame 3 shift 0")) << run.output;
    for (int frame = 1; frame <= 5; ++frame) {
        const auto picture = platform::DecodeImageFile(platform::FromUtf8(folder + std::to_string(frame) + ".png"));
        ASSERT_TRUE(picture) << frame;
        // Frame n's bar covers the columns 0 to n - 1. Red in the last of them and white in the
        // next ties each file to its own frame, so a picture saved twice or one frame late would
        // fail.
        EXPECT_EQ(picture->GetPixel(frame - 1, 10), 0xFFC82828u) << frame;
        EXPECT_EQ(picture->GetPixel(frame, 10), 0xFFFFFFFFu) << frame;
    }
}

TEST(HeadlessRun, ASoundEndsWhenTheFrameClockPassesItsLengthWithoutBeingPlayed) {
    // 150 frames are three seconds of frame time. The sound has to be shorter than that for its
    // end to be reported at all.
    const auto run = Probe({{"FIXED_STEP", "0.02"}, {"FRAMES", "150"}}, {"--sound"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto length = run.LinesStartingWith("sound length ");
    // Checked before the line is used, as reading the first element of an empty list would be
    // undefined.
    ASSERT_EQ(length.size(), 1u) << run.output;
    // 13 is the length of "sound length ", so the rest of the line is the number.
    const int milliseconds = std::stoi(length[0].substr(13));
    ASSERT_GT(milliseconds, 0);
    // The play is sent in the first update, at 20 ms; its end is reported after the advance of the first
    // frame whose time reaches 20 ms + the length.
    const long endFrame = static_cast<long>(std::ceil((20.0 + milliseconds) / 20.0));
    // A sound of 500 ms would end at 520 ms, which is frame 26's time. That comes before update
    // 26, so the line would say frame 25. The list must hold this one line, so an end reported
    // twice fails as well.
    EXPECT_EQ(run.LinesStartingWith("sound ended "),
              std::vector<std::string>{"sound ended frame " + std::to_string(endFrame - 1)})
        << run.output;
}

TEST(HeadlessRun, MessagesGoToStandardErrorAndTheRunGoesOn) {
    // The probe shows its message in GameBegin, before the first frame. A box that waited for a
    // click would keep the run from getting past that point.
    const auto run = Probe({{"FIXED_STEP", "0.02"}, {"FRAMES", "3"}}, {"--message"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The title in this line is the one the probe sets in GameConfigure. The text is found here
    // because standard error is joined to the output.
    EXPECT_TRUE(run.HasLine("[warning] Probe: A box nobody sees")) << run.output;
    EXPECT_TRUE(run.HasLine("finish frames 3")) << run.output;
}

TEST(HeadlessRun, OnTheWallClockFramesRunAndEndAfterTheirCount) {
    // Without FIXED_STEP the frames follow real time, so the test can check their number exactly
    // but their lengths just within limits.
    const auto run = Probe({{"FRAMES", "12"}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto updates = run.LinesStartingWith("update ");
    ASSERT_EQ(updates.size(), 12u) << run.output;
    for (const std::string& update : updates) {
        // Starts at -1, a value that the checks below would refuse.
        double elapsed = -1;
        // %*d reads the frame number without storing it, which is why one converted value is
        // expected.
        ASSERT_EQ(std::sscanf(update.c_str(), "update %*d %lf", &elapsed), 1);
        EXPECT_GE(elapsed, 0.0);
        EXPECT_LE(elapsed, 0.05);
    }
}

TEST(HeadlessRun, TheSeedSeedsRand) {
    // Two runs with one seed and a third with another: the first pair shows that the seed decides
    // the number, the third that it makes a difference.
    const auto first = Probe({{"FRAMES", "1"}, {"SEED", "42"}});
    const auto again = Probe({{"FRAMES", "1"}, {"SEED", "42"}});
    const auto other = Probe({{"FRAMES", "1"}, {"SEED", "43"}});
    const auto seeded = first.LinesStartingWith("begin rand ");
    // Without this check two runs that printed nothing would compare as equal and pass.
    ASSERT_EQ(seeded.size(), 1u) << first.output;
    EXPECT_EQ(seeded, again.LinesStartingWith("begin rand "));
    EXPECT_NE(seeded, other.LinesStartingWith("begin rand "));
}

TEST(HeadlessRun, ATerminationRequestEndsTheRunAsAClosedWindowDoes) {
    // On the wall clock this run would last hours; the signal reaches the loop through the headless
    // event source.
    const e2e::Environment environment{{"DISPLAY", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", std::nullopt},
                                       {"ZUMVO_HEADLESS", "1"},
                                       {"ZUMVO_FRAMES", "1000000"}};
    // Started directly and not through RunHeadless, which returns after the process has ended and
    // so leaves no moment to send a signal.
    auto probe = e2e::Process::Start({PROBE_BINARY}, environment);
    ASSERT_TRUE(probe);
    // Waits until the second update, so that the signal meets a running loop and not the start-up.
    ASSERT_TRUE(probe->WaitForLine("update 2 ", std::chrono::seconds(30))) << probe->Output();
    probe->Signal(SIGTERM);
    // Exit code 0 means that the engine took the signal as a request; a process killed by it would
    // not have ended normally.
    EXPECT_EQ(probe->Wait(std::chrono::seconds(30)), 0) << probe->Output();
    // The line break in front makes sure that the text begins a line. The frame count after it
    // depends on timing and is left open.
    EXPECT_NE(probe->Output().find("\nfinish frames "), std::string::npos) << probe->Output();
}

#ifdef CONTROLS_BINARY
TEST(HeadlessRun, CopyAndPasteInATextBoxUseAClipboardOfTheRunsOwn) {
    // Select the box's "World", copy it, go to the end and paste it twice, then Enter.
    const std::string folder = headless::FreshFolder("clipboard");
    // The steps are spread over separate frames. End matters after the copy: it drops the
    // selection, so the first paste adds to the text and does not replace it.
    const std::string script = Script(folder, "10 mouse move 140 35\n11 mouse down left\n12 mouse up left\n"
                                              "14 key down Control_L\n15 key down a\n16 key up a\n"
                                              "17 key down c\n18 key up c\n19 key up Control_L\n"
                                              "20 key down End\n21 key up End\n"
                                              "22 key down Control_L\n23 key down v\n24 key up v\n"
                                              "25 key down v\n26 key up v\n27 key up Control_L\n"
                                              "30 key down Return\n32 key up Return\n");
    const auto run = RunHeadless({CONTROLS_BINARY}, {{"FIXED_STEP", "0.016667"}, {"FRAMES", "40"}, {"INPUT", script}});
    // Done before the checks, because a failing ASSERT leaves the test at once and the folder
    // would stay behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The original word and two pasted copies. A paste that did nothing would leave one or two
    // words here.
    EXPECT_TRUE(run.HasLine("entered WorldWorldWorld")) << run.output;
}
#endif

} // namespace
