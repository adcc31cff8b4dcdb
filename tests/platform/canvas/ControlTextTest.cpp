/*
 * Checks that a ControlText used through a run of edits gives the same carets as one that has
 * measured nothing before, that an x maps back to its nearest caret, that extreme font heights are
 * held to one limit, and that an edit control scrolls by the same measures. Expected values mostly
 * come from a second way of asking rather than from fixed widths, so they do not hang on one
 * font's metrics. Words makes the long input and ExpectSameCarets does the comparison after each
 * edit.
 */
#include "engine/platform/canvas/ControlText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/WinTypes.h"
#include "engine/platform/controls/EditBehavior.h"

namespace {

using platform::ControlText;

// Words of varied widths, so that pieces of a long line end at different x.
std::wstring Words(std::size_t length) {
    static const wchar_t* const words[] = {L"lorem", L"WIDE", L"ipsum", L"dolor", L"mm", L"il", L"Zumvo", L"été"};
    std::wstring text;
    for (std::size_t i = 0; text.size() < length; ++i) {
        // 7 and 8 share no factor, so the index passes through all eight words before it repeats:
        // 0, 7, 6, 5 and so on.
        text += words[(i * 7) % 8];
        text += L' ';
    }
    text.resize(length);
    return text;
}

// Every caret x of the text as a fresh measure sees it, next to what `kept` answers after its edits.
void ExpectSameCarets(const ControlText& kept, const std::wstring& text) {
    const ControlText fresh;
    const std::vector<int> offsets = fresh.CaretOffsets(text);
    // One caret more than characters, so even empty text has an offset and back() below is valid.
    ASSERT_EQ(offsets.size(), text.size() + 1);
    for (std::size_t i = 0; i <= text.size(); ++i) {
        ASSERT_EQ(kept.CaretX(text, static_cast<int>(i)), offsets[i]) << "position " << i;
        if (i > 0) {
            ASSERT_LE(offsets[i - 1], offsets[i]) << "position " << i;
        }
    }
    EXPECT_EQ(kept.Width(text), offsets.back());
}

TEST(ControlText, EditsAnywhereInALongLineMeasureAsTheWholeLineDoes) {
    const ControlText kept;
    std::wstring text = Words(3000);
    ExpectSameCarets(kept, text);
    struct Edit {
        const char* name;
        std::size_t at;
        std::size_t erase;
        std::wstring insert;
    };
    // Each edit works on the result of the one before: the length goes 3000, 3001, 3002, 3003,
    // 2103, 2793, 93, 5093, 0. A changed row shifts what later rows hit; 3002 is the end only
    // after two insertions.
    const Edit edits[] = {
        {"type at the start", 0, 0, L"x"},
        {"type in the middle", 1500, 0, L"y"},
        {"type at the end", 3002, 0, L"z"},
        {"delete across pieces", 100, 900, L""},
        {"replace with a long run", 50, 10, std::wstring(700, L'w')},
        {"delete almost everything", 1, 2700, L""},
        {"paste into the middle", 2, 0, Words(5000)},
        {"delete all", 0, std::wstring::npos, L""},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // replace throws when its start lies past the end, so the start is clamped first.
        const std::size_t at = std::min(e.at, text.size());
        text.replace(at, std::min(e.erase, text.size() - at), e.insert);
        ExpectSameCarets(kept, text);
    }
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(kept.CaretX(text, 0), 0);
}

TEST(ControlText, ThePositionAtAnXIsTheNearestCaret) {
    const ControlText measure;
    const std::wstring text = Words(1200);
    const std::vector<int> offsets = measure.CaretOffsets(text);
    const int width = offsets.back();
    ASSERT_GT(width, 1000);
    // The reference: a search over every caret offset, the lower position on a tie.
    auto nearest = [&](int x) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            if (std::abs(offsets[i] - x) < std::abs(offsets[best] - x)) best = i;
        }
        return static_cast<int>(best);
    };
    for (int x = -20; x <= width + 20; x += 3) ASSERT_EQ(measure.PositionAt(text, x), nearest(x)) << "x " << x;
    // The way back holds only where a caret's x differs from the one before it, as a tie goes to
    // the lower position.
    for (const int position : {0, 1, 255, 256, 257, 600, 1199, 1200}) {
        EXPECT_EQ(measure.PositionAt(text, measure.CaretX(text, position)), position);
    }
}

TEST(ControlText, AnyFontHeightIsLaidOutWithinTheLimit) {
    ControlText measure;
    auto lineHeightAt = [&](int height) {
        platform::ControlFont font{platform::LogicalFont{L"DejaVu Sans", height}};
        measure.UseFont(&font);
        const int line = measure.LineHeight();
        EXPECT_GE(measure.Width(L"Wide text"), 0);
        EXPECT_GE(measure.CaretX(L"Wide text", 4), 0);
        return line;
    };
    testing::internal::CaptureStderr();
    const int limit = lineHeightAt(platform::kMaxControlTextSize);
    // INT_MIN has no positive counterpart in an int, so plain negation would overflow; INT_MIN + 1
    // negates to INT_MAX.
    for (const int height : {INT_MIN, INT_MIN + 1, -2000000, -1025, 1025, 2000000, INT_MAX}) {
        EXPECT_EQ(lineHeightAt(height), limit) << "height " << height;
    }
    EXPECT_EQ(lineHeightAt(-20), lineHeightAt(20)) << "a negative height counts by its size";
    // Shows that the limit is not simply the answer for every height.
    EXPECT_LT(lineHeightAt(20), limit);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("WARNING"), std::string::npos) << errors;
}

TEST(ControlText, AFullEditControlKeepsItsCaretInView) {
    const ControlText measure;
    platform::EditBehavior edit(Words(40000), measure);
    edit.SetViewWidth(200);
    ASSERT_EQ(edit.GetText().size(), static_cast<std::size_t>(platform::EditBehavior::kMaxLength));
    edit.KeyDown(VK_END, false, false);
    // The view's columns are 0 to 199 and the caret must stand on the last: a text 5000 wide
    // scrolls by 4801, and 5000 - 4801 = 199.
    EXPECT_EQ(edit.GetScroll(), measure.Width(edit.GetText()) - 199);
    EXPECT_EQ(edit.CaretX(edit.GetCaret()), 199);
    edit.KeyDown(VK_HOME, false, false);
    EXPECT_EQ(edit.GetScroll(), 0);
}

} // namespace
