// The one line format of everything the engine writes to standard error.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/Diagnostics.h"
#include "engine/platform/MessageBox.h"

namespace {

using platform::Diagnostics;

// Runs the given call between the start and the end of a capture and returns exactly what it
// wrote. gtest allows one stderr capture at a time, so the call must not start another.
std::string Written(const std::function<void()>& write) {
    testing::internal::CaptureStderr();
    write();
    return testing::internal::GetCapturedStderr();
}

TEST(Diagnostics, EveryKindOfLineHasItsTagAndALineEnd) {
    // Message's first argument chooses the error or the warning tag. A cause goes on an indented
    // line of its own, and an empty one adds no line.
    const struct {
        const char* name;
        std::function<void()> write;
        const char* line;
    } cases[] = {
        {"report", [] { Diagnostics::Report("AddFontFile: \"x.ttf\": no such file"); },
         "[zumvo] AddFontFile: \"x.ttf\": no such file\n"},
        {"note", [] { Diagnostics::Note("no sound device: sounds play silently"); },
         "[zumvo] no sound device: sounds play silently\n"},
        {"notice", [] { platform::WriteNotice(L"a note from the media layer"); },
         "[zumvo] a note from the media layer\n"},
        {"warning", [] { Diagnostics::Message(false, "Game", "A box", "", false); }, "[warning] Game: A box\n"},
        {"error with cause", [] { Diagnostics::Message(true, "Game", "Failed", "why it failed", false); },
         "[error] Game: Failed\n  cause: why it failed\n"},
        {"the game's own text", [] { Diagnostics::Raw("as it is"); }, "as it is"},
    };
    // Whole strings are compared, so a missing or doubled line end fails too. Raw is the exception
    // that gets neither tag nor line end.
    for (const auto& test : cases) EXPECT_EQ(Written(test.write), test.line) << test.name;
}

// A report is a failure a user must see each time; only notes and collapsing messages are counted.
TEST(Diagnostics, ReportsAreNeverCollapsedAndNotesAre) {
    EXPECT_EQ(Written([] {
                  Diagnostics::Report("again");
                  Diagnostics::Report("again");
              }),
              "[zumvo] again\n[zumvo] again\n");
    // The repeated note leaves only a count line, and that line must stand before the report that
    // follows it.
    EXPECT_EQ(Written([] {
                  Diagnostics::Note("a note");
                  Diagnostics::Note("a note");
                  Diagnostics::Report("then this");
              }),
              "[zumvo] a note\n  (repeated 1 more time)\n[zumvo] then this\n");
}

} // namespace
