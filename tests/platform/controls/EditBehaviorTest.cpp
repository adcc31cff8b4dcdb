/*
 * Exercises EditBehavior without any window: keys, characters and mouse positions go in, and text,
 * caret, selection and scroll offset are read back. A measure with fixed 10 pixel characters turns
 * pixel positions into simple arithmetic, so index 3 is at x = 30. SetText puts the caret at 0,
 * and many tests use that as their known starting point. The clipboard is shared by the whole
 * process, so a test fills it, by a copy or directly, before it pastes.
 */
#include "engine/platform/controls/EditBehavior.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Clipboard.h"
#include "engine/platform/WinTypes.h"
#include "engine/platform/text/TextMeasure.h"

namespace {

using platform::EditBehavior;

/// Every character 10 pixels wide.
class FixedMeasure : public platform::TextMeasure {
public:
    // Returns one offset more than there are characters, as the caret can also stand after the
    // last one: "abc" gives 0, 10, 20, 30.
    std::vector<int> CaretOffsets(std::wstring_view text) const override {
        std::vector<int> offsets;
        for (std::size_t i = 0; i <= text.size(); ++i) offsets.push_back(static_cast<int>(i) * 10);
        return offsets;
    }
};

class EditBehaviorTest : public ::testing::Test {
protected:
    // Has to stay above `edit`: members are initialised in declaration order, and `edit` is built
    // with this measure.
    FixedMeasure measure;
    EditBehavior edit{L"", measure};

    void Type(const std::wstring& text) {
        for (const wchar_t c : text) edit.Char(c);
    }
    void Key(int key, bool shift = false, bool control = false) { edit.KeyDown(key, shift, control); }
    // Works for either direction of selecting, because start is the lower index even when the
    // caret moved left from the anchor. Without a selection the length is 0 and the result is
    // empty.
    std::wstring Selected() const {
        return edit.GetText().substr(edit.GetSelectionStart(), edit.GetSelectionEnd() - edit.GetSelectionStart());
    }
};

TEST_F(EditBehaviorTest, TypingInsertsAtTheCaretAndSkipsControlCharacters) {
    Type(L"hlo");
    // Two steps left from the end of "hlo" put the caret at 1, so "el" goes between h and l and
    // leaves the caret at 3.
    Key(VK_LEFT);
    Key(VK_LEFT);
    Type(L"el");
    EXPECT_EQ(edit.GetText(), L"hello");
    EXPECT_EQ(edit.GetCaret(), 3);
    // Even '\b' deletes nothing here: erasing is done by KeyDown with VK_BACK, so a backspace that
    // arrives as a character too must not act twice.
    for (const wchar_t c : {L'\r', L'\n', L'\b', wchar_t(0x1B), wchar_t(0x7F), wchar_t(0x85)}) edit.Char(c);
    EXPECT_EQ(edit.GetText(), L"hello");
    edit.Char(L'\t');
    edit.Char(L'\u00e9');
    edit.Char(L'\u4e2d');
    EXPECT_EQ(edit.GetText(), L"hel\t\u00e9\u4e2dlo") << "tabs and any script are text";
}

TEST_F(EditBehaviorTest, SetTextPutsTheCaretAtTheStart) {
    Type(L"abc");
    edit.SetText(L"wxyz");
    EXPECT_EQ(edit.GetText(), L"wxyz");
    EXPECT_EQ(edit.GetCaret(), 0);
    EXPECT_FALSE(edit.HasSelection());
}

TEST_F(EditBehaviorTest, ArrowsHomeAndEndMoveAndShiftSelects) {
    edit.SetText(L"one two");
    Key(VK_END);
    EXPECT_EQ(edit.GetCaret(), 7);
    Key(VK_RIGHT);
    EXPECT_EQ(edit.GetCaret(), 7) << "stays at the end";
    // The anchor stays at 7 while the caret goes to 4, which selects "two". Shift+Home then moves
    // just the caret, giving 0 to 7.
    Key(VK_LEFT, true);
    Key(VK_LEFT, true);
    Key(VK_LEFT, true);
    EXPECT_EQ(Selected(), L"two");
    Key(VK_HOME, true);
    EXPECT_EQ(Selected(), L"one two") << "the anchor stays where the selection began";
    EXPECT_EQ(edit.GetCaret(), 0);
    // The caret is at 0 and the selection ends at 7; the arrow jumps to 7 instead of stepping to
    // 1.
    Key(VK_RIGHT);
    EXPECT_FALSE(edit.HasSelection());
    EXPECT_EQ(edit.GetCaret(), 7) << "an arrow without Shift collapses to the selection's edge";
    Key(VK_LEFT, false, true);
    EXPECT_EQ(edit.GetCaret(), 4) << "Ctrl+Left jumps to the word's start";
    Key(VK_LEFT, false, true);
    EXPECT_EQ(edit.GetCaret(), 0);
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(edit.GetCaret(), 4) << "Ctrl+Right jumps to the next word";
    Key(VK_HOME);
    Key(VK_LEFT);
    EXPECT_EQ(edit.GetCaret(), 0) << "stays at the start";
}

TEST_F(EditBehaviorTest, BackspaceAndDeleteRemoveOneCharacterOrTheSelection) {
    const struct {
        const wchar_t* name;
        // Index reached by pressing Right this many times; it becomes the anchor if selectTo is
        // set.
        int caret;
        int selectTo; // -1: no selection
        int key;
        bool control;
        const wchar_t* result;
        int caretAfter;
    } cases[] = {
        {L"backspace in the middle", 3, -1, VK_BACK, false, L"abde fg", 2},
        {L"backspace at the start", 0, -1, VK_BACK, false, L"abcde fg", 0},
        {L"delete in the middle", 3, -1, VK_DELETE, false, L"abce fg", 3},
        {L"delete at the end", 8, -1, VK_DELETE, false, L"abcde fg", 8},
        {L"backspace on a selection", 1, 4, VK_BACK, false, L"ae fg", 1},
        {L"delete on a selection", 4, 1, VK_DELETE, false, L"ae fg", 1},
        {L"ctrl+backspace removes the word before", 8, -1, VK_BACK, true, L"abcde ", 6},
        {L"ctrl+delete removes the word after", 0, -1, VK_DELETE, true, L"fg", 0},
    };
    for (const auto& c : cases) {
        // Resets caret and selection as well as the text, so no case depends on the one before.
        edit.SetText(L"abcde fg");
        for (int i = 0; i < c.caret; ++i) Key(VK_RIGHT);
        // The selection is made with Shift and the arrows, and at most one of the two loops runs,
        // depending on which side of the caret the target lies.
        if (c.selectTo >= 0) {
            while (edit.GetCaret() < c.selectTo) Key(VK_RIGHT, true);
            while (edit.GetCaret() > c.selectTo) Key(VK_LEFT, true);
        }
        Key(c.key, false, c.control);
        EXPECT_EQ(edit.GetText(), c.result) << c.name;
        EXPECT_EQ(edit.GetCaret(), c.caretAfter) << c.name;
        EXPECT_FALSE(edit.HasSelection()) << c.name;
    }
}

TEST_F(EditBehaviorTest, TypingReplacesTheSelection) {
    edit.SetText(L"cat");
    Key('A', false, true);
    EXPECT_EQ(Selected(), L"cat");
    Type(L"dog");
    EXPECT_EQ(edit.GetText(), L"dog");
}

TEST_F(EditBehaviorTest, CutCopyAndPasteGoThroughTheClipboard) {
    edit.SetText(L"alpha beta");
    for (int i = 0; i < 5; ++i) Key(VK_RIGHT, true);
    Key('C', false, true);
    EXPECT_EQ(platform::GetClipboardText(), L"alpha");
    EXPECT_EQ(edit.GetText(), L"alpha beta");
    // Copying left the selection in place, so the cut takes the same five characters.
    Key('X', false, true);
    EXPECT_EQ(edit.GetText(), L" beta");
    Key(VK_END);
    Key('V', false, true);
    EXPECT_EQ(edit.GetText(), L" betaalpha");
    EXPECT_EQ(edit.GetCaret(), 10);

    platform::SetClipboardText(L"first\r\nsecond");
    Key(VK_HOME);
    Key('V', false, true);
    EXPECT_EQ(edit.GetText(), L"first betaalpha") << "a single line takes only the first line";

    // The paste left the caret behind "first" at 5, so Shift+End selects everything after it.
    Key(VK_END, true);
    Key(VK_INSERT, false, true); // Ctrl+Insert copies
    EXPECT_EQ(platform::GetClipboardText(), L" betaalpha");
    Key(VK_DELETE, true); // Shift+Delete cuts
    EXPECT_EQ(edit.GetText(), L"first");
    Key(VK_INSERT, true); // Shift+Insert pastes
    EXPECT_EQ(edit.GetText(), L"first betaalpha");

    platform::SetClipboardText(L"kept");
    Key(VK_END);
    Key('C', false, true);
    EXPECT_EQ(platform::GetClipboardText(), L"kept") << "nothing selected: the clipboard keeps what it has";
}

TEST_F(EditBehaviorTest, MousePlacesTheCaretAndDragsASelection) {
    // The 80 pixels of text fit in the view, so nothing scrolls and x equals the position in the
    // text.
    edit.SetViewWidth(200);
    edit.SetText(L"abcdefgh");
    edit.MouseDown(24, false); // nearest to the boundary at 20
    EXPECT_EQ(edit.GetCaret(), 2);
    // 56 is nearest to the boundary at 60, so the selection runs from 2 to 6.
    edit.MouseMove(56);
    edit.MouseUp();
    EXPECT_EQ(Selected(), L"cdef");
    edit.MouseMove(5);
    EXPECT_EQ(Selected(), L"cdef") << "moving without a press does not select";
    // The anchor is still 2 from the first press and the caret goes to 1, which leaves "b".
    edit.MouseDown(10, true);
    EXPECT_EQ(Selected(), L"b") << "Shift+click selects from the anchor";
    edit.MouseDown(500, false);
    EXPECT_EQ(edit.GetCaret(), 8) << "right of the text is its end";
    edit.MouseDown(-30, false);
    EXPECT_EQ(edit.GetCaret(), 0);
}

TEST_F(EditBehaviorTest, DoubleClickSelectsTheWordOrRunUnderThePoint) {
    edit.SetViewWidth(300);
    const struct {
        int x;
        const wchar_t* selected;
    } cases[] = {{12, L"hello"}, {55, L"  "}, {75, L"world_2"}, {142, L"!!"}, {290, L"!!"}};
    for (const auto& c : cases) {
        edit.SetText(L"hello  world_2!!");
        edit.DoubleClick(c.x);
        EXPECT_EQ(Selected(), c.selected) << "x = " << c.x;
    }
    edit.SetText(L"");
    edit.DoubleClick(5);
    EXPECT_FALSE(edit.HasSelection());
}

TEST_F(EditBehaviorTest, ScrollingKeepsTheCaretInTheView) {
    edit.SetViewWidth(50);
    Type(L"0123456789");
    EXPECT_EQ(edit.GetCaret(), 10);
    // The caret needs a visible column of its own, so it shows at 49 in a view of 50. At text
    // position 100 that makes the scroll offset 100 - 49 = 51.
    EXPECT_EQ(edit.CaretX(10), 49) << "the caret sits at the view's right edge";
    Key(VK_HOME);
    EXPECT_EQ(edit.GetScroll(), 0);
    Key(VK_END);
    const int atEnd = edit.GetScroll();
    EXPECT_EQ(atEnd, 51);
    // The caret goes to index 6, at 60 - 51 = 9 in the view and so still visible. Four more steps
    // reach index 2 at 20, left of the offset 51, so the view scrolls back.
    for (int i = 0; i < 4; ++i) Key(VK_LEFT);
    EXPECT_EQ(edit.GetScroll(), atEnd) << "no scrolling while the caret stays visible";
    for (int i = 0; i < 4; ++i) Key(VK_LEFT);
    EXPECT_EQ(edit.CaretX(edit.GetCaret()), 0) << "moving past the left edge scrolls back";
    Key(VK_END);
    // Deleting shortens the text, and the offset has to shrink with it, or the view would stay
    // past the end.
    for (int i = 0; i < 10; ++i) Key(VK_BACK);
    EXPECT_EQ(edit.GetText(), L"");
    EXPECT_EQ(edit.GetScroll(), 0);
    edit.SetText(L"0123456789");
    Key(VK_END);
    edit.SetViewWidth(300);
    EXPECT_EQ(edit.GetScroll(), 0) << "a view wide enough shows the whole text";
}

TEST_F(EditBehaviorTest, TextStopsAtTheLengthLimit) {
    const int limit = EditBehavior::kMaxLength;
    edit.SetText(std::wstring(limit + 5000, L'a'));
    EXPECT_EQ(edit.GetText(), std::wstring(limit, L'a')) << "SetText keeps the first characters";

    Key(VK_END);
    Type(L"xyz");
    EXPECT_EQ(edit.GetText().size(), static_cast<std::size_t>(limit)) << "typing at the limit does nothing";
    EXPECT_EQ(edit.GetCaret(), limit);

    Key(VK_BACK);
    Type(L"xyz");
    EXPECT_EQ(edit.GetText(), std::wstring(limit - 1, L'a') + L"x") << "one character had room";

    // Typing over a selection replaces it, whatever the length.
    Key(VK_LEFT, true);
    Type(L"q");
    EXPECT_EQ(edit.GetText(), std::wstring(limit - 1, L'a') + L"q");

    // A paste is cut to what fits, in place of the selection.
    Key(VK_HOME);
    // Selecting ten characters of a full text frees exactly ten places, so ten of the hundred p's
    // go in. The rest is limit - 1 - 10 = limit - 11 a's and the q.
    for (int i = 0; i < 10; ++i) Key(VK_RIGHT, true);
    platform::SetClipboardText(std::wstring(100, L'p') + L"\nsecond line");
    Key('V', false, true);
    EXPECT_EQ(edit.GetText(), std::wstring(10, L'p') + std::wstring(limit - 11, L'a') + L"q");
    EXPECT_EQ(edit.GetCaret(), 10);
    EXPECT_FALSE(edit.HasSelection());

    Key(VK_END);
    Key('V', false, true);
    EXPECT_EQ(edit.GetText().size(), static_cast<std::size_t>(limit)) << "a paste into a full text adds nothing";
    EXPECT_EQ(edit.GetCaret(), limit);
}

TEST_F(EditBehaviorTest, APasteIntoAnEmptyTextKeepsTheFirstCharactersThatFit) {
    std::wstring big;
    // The repeating alphabet shows which part was kept: a run of equal letters would look the same
    // whether the paste kept its start or its end.
    for (int i = 0; i < 100000; ++i) big += static_cast<wchar_t>(L'a' + i % 26);
    platform::SetClipboardText(big);
    Key('V', false, true);
    EXPECT_EQ(edit.GetText(), big.substr(0, EditBehavior::kMaxLength));
    EXPECT_EQ(edit.GetCaret(), EditBehavior::kMaxLength);
}

/// A measure that gives fewer offsets than the text has positions.
class ShortMeasure : public platform::TextMeasure {
public:
    // No offsets at all, not even the one for position 0, so a lookup by caret index would run
    // past the end unless it is checked.
    std::vector<int> CaretOffsets(std::wstring_view) const override { return {}; }
};

TEST(EditBehaviorMeasureTest, AShortMeasureNeverLetsTheCaretReadPastIt) {
    ShortMeasure measure;
    EditBehavior edit(L"abc", measure);
    edit.SetViewWidth(20);
    edit.KeyDown(VK_END, false, false);
    // The caret index comes from the length of the text, not from the offsets. A position without
    // an offset is reported at x = 0.
    EXPECT_EQ(edit.GetCaret(), 3);
    EXPECT_EQ(edit.CaretX(3), 0);
}

} // namespace
