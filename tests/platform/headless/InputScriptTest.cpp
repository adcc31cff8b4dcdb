/*
 * Feeds script text to InputScript::Parse and paths to InputScript::Load, then checks the events
 * that come out or the error text. A script line is a frame number, an event word and the
 * arguments of that word. A parse that succeeds leaves the events in script order with their frame
 * and line; one that fails leaves an error and no events. Messages are compared in full, so new
 * wording in the parser needs the same wording here.
 */
#include "engine/platform/headless/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/WinTypes.h"

namespace platform {
namespace {

using Kind = ScriptEvent::Kind;

// One text mixes a comment, a blank line, CRLF and LF endings, a tab, doubled spaces and a last
// line without a newline, so a single parse has to cope with them together.
TEST(InputScript, ReadsEveryKindOfEventWithItsFrameAndLine) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("# a comment\n"
                                   "1 key down Left\r\n"
                                   "\n"
                                   "  2\tkey up  37  \n"
                                   "2 text Hé,  wörld \n"
                                   "3 mouse move 120 45\n"
                                   "3 mouse down left\n"
                                   "4 mouse up right\n"
                                   "5 wheel -240\n"
                                   "5 wheel 32760\n"
                                   "9 quit",
                                   "s.txt", script, error))
        << error;
    const auto& events = script.GetEvents();
    // Eleven lines less the comment and the blank one leave nine events. This is an ASSERT because
    // the indexing below would run past the end of a shorter list.
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].kind, Kind::KeyDown);
    EXPECT_EQ(events[0].key, VK_LEFT);
    EXPECT_EQ(events[0].line, 2);
    EXPECT_EQ(events[1].kind, Kind::KeyUp);
    // The script says 37 here and Left above: the decimal code and the keysym name lead to the
    // same key.
    EXPECT_EQ(events[1].key, VK_LEFT);
    EXPECT_EQ(events[1].frame, 2);
    EXPECT_EQ(events[1].line, 4);
    EXPECT_EQ(events[2].kind, Kind::Text);
    EXPECT_EQ(events[2].text, "Hé,  wörld "); // everything after the one space, spaces kept
    EXPECT_EQ(events[3].kind, Kind::MouseMove);
    EXPECT_EQ(events[3].x, 120);
    EXPECT_EQ(events[3].y, 45);
    EXPECT_EQ(events[4].kind, Kind::MouseDown);
    EXPECT_TRUE(events[4].left);
    EXPECT_EQ(events[5].kind, Kind::MouseUp);
    EXPECT_FALSE(events[5].left);
    EXPECT_EQ(events[6].kind, Kind::Wheel);
    EXPECT_EQ(events[6].distance, -240);
    // 32760 is 273 * 120, the last multiple of 120 that fits a signed 16-bit number; the next one,
    // 32880, is refused further down.
    EXPECT_EQ(events[7].distance, 32760);
    EXPECT_EQ(events[8].kind, Kind::Quit);
    EXPECT_EQ(events[8].frame, 9);
    EXPECT_EQ(events[8].line, 11);
}

TEST(InputScript, KeysAreXKeysymNamesOrVirtualKeyCodes) {
    // A letter gives the same key in either case. A single digit is the digit key, so "7" is '7'
    // (55) and not code 7, while the two-digit numbers below are read as decimal codes: "27" is
    // VK_ESCAPE and "65" is 'A'. KP_Enter shares VK_RETURN with Return, so the two can't be told
    // apart after parsing.
    const std::pair<const char*, int> keys[] = {
        {"Left", VK_LEFT},
        {"space", VK_SPACE},
        {"Return", VK_RETURN},
        {"a", 'A'},
        {"Z", 'Z'},
        {"7", '7'},
        {"F1", VK_F1},
        {"F12", VK_F12},
        {"F13", 0x7C},
        {"F24", VK_F24},
        {"KP_0", VK_NUMPAD0},
        {"KP_3", VK_NUMPAD3},
        {"KP_9", VK_NUMPAD9},
        {"KP_Add", VK_ADD},
        {"KP_Subtract", VK_SUBTRACT},
        {"KP_Multiply", VK_MULTIPLY},
        {"KP_Divide", VK_DIVIDE},
        {"KP_Decimal", VK_DECIMAL},
        {"KP_Enter", VK_RETURN},
        {"Shift_L", VK_LSHIFT},
        {"Alt_R", VK_RMENU},
        {"Escape", VK_ESCAPE},
        {"comma", VK_OEM_COMMA},
        {"BackSpace", VK_BACK},
        {"27", VK_ESCAPE},
        {"16", VK_SHIFT},
        {"65", 'A'},
    };
    for (const auto& [name, code] : keys) {
        InputScript script;
        std::string error;
        // ASSERT stops the test here, since at(0) would throw on a script without events.
        ASSERT_TRUE(InputScript::Parse(std::string("1 key down ") + name, "s", script, error)) << name << ": " << error;
        EXPECT_EQ(script.GetEvents().at(0).key, code) << name;
    }
}

TEST(InputScript, AMalformedLineFailsTheWholeScriptSayingWhereAndWhatWasExpected) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 key down Left\nx key up Left", "s.txt:2: expected a frame number from 1, found \"x\""},
        {"0 quit", "s.txt:1: expected a frame number from 1, found \"0\""},
        {"-3 quit", "s.txt:1: expected a frame number from 1, found \"-3\""},
        {"5 quit\n4 quit", "s.txt:2: expected a frame number of at least 5 (frames never go down), found \"4\""},
        {"1 key dwn Left", "s.txt:1: expected \"down\" or \"up\" after \"key\", found \"dwn\""},
        {"1 key down", "s.txt:1: expected a key: an X keysym name such as Left, space, Return or a, or a virtual-key "
                       "code, found the end of the line"},
        {"1 key down left", "s.txt:1: expected a key: an X keysym name such as Left, space, Return or a, or a "
                            "virtual-key code, found \"left\""},
        {"1 key down 1000", "s.txt:1: expected a key: an X keysym name such as Left, space, Return or a, or a "
                            "virtual-key code, found \"1000\""},
        {"1 key down 7\n2 key down 07", "s.txt:2: expected a key: an X keysym name such as Left, space, Return or "
                                        "a, or a virtual-key code, found \"07\""},
        {"1 key down Left Right", "s.txt:1: expected the end of the line, found \"Right\""},
        {"1 text", "s.txt:1: expected text to type after \"text \", found the end of the line"},
        {"1 text \xC3\x28", "s.txt:1: expected text in UTF-8, found \"\xC3\x28\""},
        {"1 mouse move 10", "s.txt:1: expected x and y as whole numbers from 0 to 32767 after \"mouse move\", found "
                            "the end of the line"},
        {"1 mouse move 10 -1", "s.txt:1: expected x and y as whole numbers from 0 to 32767 after \"mouse move\", "
                               "found \"-1\""},
        {"1 mouse move 40000 1", "s.txt:1: expected x and y as whole numbers from 0 to 32767 after \"mouse move\", "
                                 "found \"40000\""},
        {"1 mouse down middle", "s.txt:1: expected \"left\" or \"right\" after \"mouse down\" or \"mouse up\", found "
                                "\"middle\""},
        {"1 mouse click left", "s.txt:1: expected \"move\", \"down\" or \"up\" after \"mouse\", found \"click\""},
        {"1 wheel 3", "s.txt:1: expected a distance after \"wheel\": a multiple of 120 from -32760 to 32760, not 0, "
                      "found \"3\""},
        {"1 wheel 0", "s.txt:1: expected a distance after \"wheel\": a multiple of 120 from -32760 to 32760, not 0, "
                      "found \"0\""},
        {"1 wheel 32880", "s.txt:1: expected a distance after \"wheel\": a multiple of 120 from -32760 to 32760, not "
                          "0, found \"32880\""},
        {"1 wheel --120", "s.txt:1: expected a distance after \"wheel\": a multiple of 120 from -32760 to 32760, not "
                          "0, found \"--120\""},
        {"1 scroll 120", "s.txt:1: expected an event: key, text, mouse, wheel or quit, found \"scroll\""},
        {"7", "s.txt:1: expected an event: key, text, mouse, wheel or quit, found the end of the line"},
        {"1 quit now", "s.txt:1: expected the end of the line, found \"now\""},
    };
    for (const auto& bad : cases) {
        // Both are new for each case, so nothing left by an earlier one can make a check pass.
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(bad.text, "s.txt", script, error)) << bad.text;
        EXPECT_EQ(error, bad.message);
        // Several cases have a good first line, such as "5 quit" before "4 quit". The event read
        // from it must not survive the failure of the next line.
        EXPECT_TRUE(script.GetEvents().empty()) << bad.text;
    }
}

// The message starts with the path and has no line number, as no line was read.
TEST(InputScript, AMissingFileFailsWithItsName) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/folder/script.txt", script, error));
    EXPECT_EQ(error, "/nonexistent/folder/script.txt: cannot read the input script");
}

// The window system's queue holds only so many events: a frame of more is refused before the run
// starts, never cut short without a word (the quit after 70,000 events in frame 1 was once lost).
TEST(InputScript, AFrameOfMoreEventsThanTheQueueDeliversIsRefused) {
    const auto repeat = [](const std::string& line, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += line;
        return text;
    };
    // The limit is taken from the class, so the cases follow when it changes. They still need it
    // to be at most 70,000, or the first one would no longer overflow.
    const std::size_t most = InputScript::kMostEventsPerFrame;
    const std::string limit = "at most " + std::to_string(most) + " events in frame ";
    const struct {
        std::string name;
        std::string text;
        std::string error; // empty when the script is read
    } cases[] = {
        {"70,000 keys then quit", repeat("1 key down a\n", 70000) + "1 quit\n",
         "s.txt:" + std::to_string(most + 1) + ": expected " + limit +
             "1 (text is one event per 31 bytes), found more"},
        {"as many as one frame holds", repeat("1 key down a\n", most - 1) + "1 quit\n", ""},
        {"the same spread over frames", repeat("1 key down a\n", most) + repeat("2 key up a\n", most) + "3 quit\n", ""},
        {"a 3 MB text line", "4 text " + std::string(3'000'000, 'x') + "\n",
         "s.txt:1: expected " + limit + "4 (text is one event per 31 bytes), found more"},
        {"text just within", "4 text " + std::string(31 * most, 'x') + "\n", ""},
        {"text and keys together", "5 text " + std::string(31 * (most - 1), 'x') + "\n5 key down a\n5 quit\n",
         "s.txt:3: expected " + limit + "5 (text is one event per 31 bytes), found more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputScript script;
        std::string error;
        // An empty expected error doubles as the expectation that Parse succeeds.
        EXPECT_EQ(InputScript::Parse(c.text, "s.txt", script, error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

// Only a regular file is a script: a directory is not an empty one, a FIFO is never waited on and a
// device never read.
TEST(InputScript, WhatIsNotARegularFileIsRefusedWithItsCause) {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // remove_all clears what an earlier process with the same id may have left.
    const std::string folder = testing::TempDir() + "zumvo-script-files-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/fifo.txt";
    // Nothing ever opens this FIFO for writing, so a loader that did a plain blocking open for
    // reading would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {folder, "not a regular file (a directory)"},
        {fifo, "not a regular file (a FIFO)"},
        {"/dev/zero", "not a regular file (a character device)"},
    };
    for (const auto& [path, cause] : cases) {
        InputScript script;
        std::string error;
        // /dev/zero has no end, so reading it until end of file would not return either.
        EXPECT_FALSE(InputScript::Load(path, script, error));
        EXPECT_EQ(error, path + ": cannot read the input script: " + cause);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace platform
