/*
 * Exercises single-line text boxes through the engine's input path: typed text, editing keys, the
 * clipboard, focus, limits, fonts and colours. Type sends characters and KeyDown sends keys, and
 * the two are separate: a key press alone edits or notifies, while letters arrive as text input.
 * Most tests start from FocusedBox, because typing goes to the control with the focus. Focus and
 * key state are shared by the whole process and are reset after each test.
 */
#include "engine/events/TextBox.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string_view>

#include "engine/core/GameEngine.h"
#include "engine/events/Button.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/KeyTable.h"
#include "engine/platform/controls/ChildWindows.h"
#include "engine/platform/controls/ControlInput.h"
#include "tests/support/TextTyping.h"

namespace {

class Counter : public Callable {
public:
    int count = 0;
    void HandleAction(Caller*) override { ++count; }
};

// Needs at least one child window, since back() on an empty list is undefined. It stops meaning
// the box as soon as another control is created.
HWND Newest() { return platform::EnumChildWindows(GameEngine::Instance()->GetWindowHandle()).back(); }

bool KeyDown(int key) { return platform::RouteKey(WM_KEYDOWN, static_cast<WPARAM>(key), 0); }

void Click(int x, int y) {
    platform::RouteMouse(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    platform::RouteMouse(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Returns a copy, so the result stays valid when the box changes later.
std::wstring Text(const TextBox& box) { return box.GetText().ToWideText(); }

class TextBoxTest : public ::testing::Test {
protected:
    /// Typed text arrives as SDL text input, through the engine's event pump and window procedure.
    testing_support::TextTyping typing;

    // Returns the number of characters sent, not the number of bytes.
    int Type(std::string_view utf8) { return typing.Type(utf8); }

    void TearDown() override {
        platform::ReleaseAllKeys();
        platform::SetFocus(nullptr);
    }

    /// A shown, focused text box at (20, 40), 200 x 28, with a counting listener.
    std::unique_ptr<TextBox> FocusedBox(Counter& counter) {
        auto box = std::make_unique<TextBox>();
        box->SetBounds(20, 40, 200, 28);
        box->Show();
        box->AddListener(&counter);
        // The box is the newest child at this point, so the focus goes to it.
        platform::SetFocus(Newest());
        return box;
    }
};

TEST_F(TextBoxTest, ANewBoxIsHiddenEmptyAndZeroSized) {
    TextBox box;
    EXPECT_EQ(box.GetCallerType(), CallerType::TextBox);
    EXPECT_FALSE(platform::IsWindowVisible(Newest()));
    EXPECT_EQ(box.GetText().GetLength(), 0);
    const RECT2 bounds = box.GetBounds();
    EXPECT_EQ(bounds.right - bounds.left, 0);
    EXPECT_EQ(bounds.bottom - bounds.top, 0);
    // As with a button, the bounds leave out a border of one pixel per side: 10 + 100 - 2 = 108.
    box.SetBounds(10, 20, 100, 30);
    const RECT2 placed = box.GetBounds();
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right, 108);
    EXPECT_EQ(placed.bottom, 48);
}

TEST_F(TextBoxTest, TypedTextReadsBack) {
    Counter counter;
    const auto box = FocusedBox(counter);
    EXPECT_EQ(Type("hello"), 5);
    EXPECT_EQ(Text(*box), L"hello");
    // Nine bytes, 2 + 3 + 4, count as three characters; the emoji is one although it needs two
    // units in UTF-16.
    EXPECT_EQ(Type("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), 3); // é, 中 and an emoji beyond 16 bits
    EXPECT_EQ(Text(*box), L"hello\u00e9\u4e2d\U0001F600");
    box->SetText(String("new"));
    EXPECT_EQ(Text(*box), L"new");
    Type("!");
    EXPECT_EQ(Text(*box), L"!new") << "SetText puts the caret at the start";
}

TEST_F(TextBoxTest, TheBoxHoldsThirtyThousandCharacters) {
    Counter counter;
    const auto box = FocusedBox(counter);
    std::wstring big;
    // A repeating alphabet instead of one letter, so that text cut at the wrong end or shifted by
    // a few places does not compare equal.
    for (int i = 0; i < 100000; ++i) big += static_cast<wchar_t>(L'a' + i % 26);
    box->SetText(String(big.c_str()));
    EXPECT_EQ(Text(*box), big.substr(0, 30000)) << "SetText keeps the first 30,000";
    // SetText leaves the caret at the start, so End is needed to try typing behind the last
    // character.
    KeyDown(VK_END);
    Type("xyz");
    EXPECT_EQ(Text(*box).size(), 30000u) << "typing beyond does nothing";
    box->SetText(String("ab"));
    KeyDown(VK_END);
    platform::SetClipboardText(big);
    // Paste is recognised by V arriving while the key table shows Ctrl as down. With 2 characters
    // present, 29,998 of the 100,000 on the clipboard still fit.
    platform::SetKeyDown(VK_CONTROL, true);
    KeyDown('V');
    platform::SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Text(*box), L"ab" + big.substr(0, 29998)) << "a paste is cut to fit";
}

TEST_F(TextBoxTest, AnyFontSizeIsSafe) {
    Counter counter;
    const auto box = FocusedBox(counter);
    box->SetText(String("Size"));
    // Includes both ends of int. INT_MIN has no positive counterpart, so code that negates or
    // scales the size has to limit it first.
    for (const int size : {INT_MIN, -2000000, -1, 0, 1, 2000000, INT_MAX}) {
        box->SetFont(String("Sans"), true, true, true, size);
        Type("s"); // measures the text in the new font
        // The caret is at the start, so the typed letter gives "sSize" and Backspace takes it out
        // again. Each round therefore begins with the same text and caret.
        KeyDown(VK_BACK);
        EXPECT_EQ(Text(*box), L"Size") << size;
    }
}

TEST_F(TextBoxTest, EnterNotifiesPerKeyDownAndInsertsNothing) {
    Counter counter;
    const auto box = FocusedBox(counter);
    Type("name");
    EXPECT_TRUE(KeyDown(VK_RETURN));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(Text(*box), L"name") << "no carriage return in the text";
    KeyDown(VK_RETURN); // held: the key repeats
    KeyDown(VK_RETURN);
    EXPECT_EQ(counter.count, 3);
    // A bare key-down of Space carries no text, so it neither notifies nor types.
    KeyDown(VK_SPACE);
    EXPECT_EQ(counter.count, 3) << "only Enter notifies a text box";
}

// The box is created before the button, which makes it first in the Tab order and the button last;
// with two controls, each step in either direction reaches the other one.
TEST_F(TextBoxTest, TabMovesTheFocusAndNeverInsertsACharacter) {
    Counter counter;
    const auto box = FocusedBox(counter);
    const HWND boxHandle = Newest();
    Button after;
    const HWND buttonHandle = Newest();
    Type("ab");
    KeyDown(VK_TAB);
    EXPECT_EQ(platform::GetFocus(), buttonHandle);
    EXPECT_EQ(Text(*box), L"ab");
    KeyDown(VK_TAB);
    EXPECT_EQ(platform::GetFocus(), boxHandle) << "Tab from the last control reaches the first";
    // Tries the control characters without their keys: the tab as text input, the carriage return
    // as a message sent directly to the box.
    Type("\t");
    platform::SendMessage(boxHandle, WM_CHAR, L'\r', 0);
    EXPECT_EQ(Text(*box), L"ab") << "Tab and carriage-return characters are swallowed";
    platform::SetKeyDown(VK_SHIFT, true);
    KeyDown(VK_TAB);
    EXPECT_EQ(platform::GetFocus(), buttonHandle) << "Shift+Tab from the first reaches the last";
}

TEST_F(TextBoxTest, EscapeGivesTheFocusBackAndTypingThenGoesNowhere) {
    Counter counter;
    const auto box = FocusedBox(counter);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(platform::GetFocus(), nullptr);
    Type("x");
    EXPECT_EQ(Text(*box), L"");
    // Inside the box, which covers x from 20 to 219 and y from 40 to 67.
    Click(60, 50);
    EXPECT_EQ(platform::GetFocus(), Newest()) << "a click gives the focus back";
    Type("y");
    EXPECT_EQ(Text(*box), L"y");
}

// The text goes from "hello world" to " world" after the cut, to " worl" after Backspace at the
// end, and to "worl" after Delete at the start removes the space.
TEST_F(TextBoxTest, EditingKeysAndTheClipboardWorkThroughTheBox) {
    Counter counter;
    const auto box = FocusedBox(counter);
    Type("hello world");
    KeyDown(VK_HOME);
    platform::SetKeyDown(VK_SHIFT, true);
    for (int i = 0; i < 5; ++i) KeyDown(VK_RIGHT);
    // Shift is released before Ctrl goes down, so that X arrives as plain Ctrl+X while the
    // selection stays.
    platform::SetKeyDown(VK_SHIFT, false);
    platform::SetKeyDown(VK_CONTROL, true);
    KeyDown('X');
    Type("x"); // the character of Ctrl+X, should the layout send one
    platform::SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Text(*box), L" world");
    EXPECT_EQ(platform::GetClipboardText(), L"hello");
    KeyDown(VK_END);
    KeyDown(VK_BACK);
    KeyDown(VK_HOME);
    KeyDown(VK_DELETE);
    EXPECT_EQ(Text(*box), L"worl");
}

TEST_F(TextBoxTest, ADisabledBoxTakesNoInput) {
    Counter counter;
    const auto box = FocusedBox(counter);
    // The box had the focus before it was disabled, so what blocks the input is its disabled state
    // and not a missing focus.
    box->SetEnabled(false);
    Type("abc");
    EXPECT_FALSE(KeyDown(VK_RETURN));
    EXPECT_EQ(Text(*box), L"");
    EXPECT_EQ(counter.count, 0);
}

// A component outside 0 to 255 wraps instead of being clamped: 300 becomes 300 - 256 = 44, 256
// becomes 0, and both -1 and 511 become 255. Alpha stays at 255.
TEST_F(TextBoxTest, ColoursKeepTheirLowEightBits) {
    TextBox box;
    const COLOR white = box.GetBackgroundColor();
    const COLOR black = box.GetForegroundColor();
    EXPECT_EQ((std::array<int, 4>{white.red, white.green, white.blue, white.alpha}),
              (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ((std::array<int, 4>{black.red, black.green, black.blue, black.alpha}),
              (std::array<int, 4>{0, 0, 0, 255}));
    const struct {
        int red, green, blue;
        int storedRed, storedGreen, storedBlue;
    } cases[] = {{300, 0, 0, 44, 0, 0}, {256, -1, 511, 0, 255, 255}, {12, 34, 56, 12, 34, 56}};
    for (const auto& c : cases) {
        box.SetBackgroundColor(c.red, c.green, c.blue);
        // The same numbers go in rotated by one channel, so mixing up channels, or foreground and
        // background, shows. For 12, 34, 56 the foreground is 56, 12, 34.
        box.SetForegroundColor(c.blue, c.red, c.green);
        const COLOR background = box.GetBackgroundColor();
        const COLOR foreground = box.GetForegroundColor();
        EXPECT_EQ(background.red, c.storedRed);
        EXPECT_EQ(background.green, c.storedGreen);
        EXPECT_EQ(background.blue, c.storedBlue);
        EXPECT_EQ(background.alpha, 255);
        EXPECT_EQ(foreground.red, c.storedBlue);
        EXPECT_EQ(foreground.green, c.storedRed);
        EXPECT_EQ(foreground.blue, c.storedGreen);
    }
}

TEST_F(TextBoxTest, TheColourMessageAnswersWithTheBoxsColoursBrushAndFont) {
    TextBox box;
    const HWND handle = Newest();
    platform::DeviceContext context;
    // Starts from colours that differ from the box's defaults, so the checks below prove that the
    // handler writes them.
    context.backgroundColor = RGB(1, 2, 3);
    context.textColor = RGB(4, 5, 6);
    // The reply to this message is the brush for the background, returned as a plain number and
    // cast back here.
    auto ask = [&] {
        return reinterpret_cast<platform::HBRUSH>(platform::SendMessage(
            handle, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&context), reinterpret_cast<LPARAM>(handle)));
    };
    EXPECT_EQ(ask(), nullptr) << "no brush until a background colour is set";
    EXPECT_EQ(context.backgroundColor, RGB(255, 255, 255));
    EXPECT_EQ(context.textColor, RGB(0, 0, 0));
    EXPECT_EQ(context.font, nullptr);
    box.SetBackgroundColor(10, 20, 30);
    box.SetForegroundColor(200, 100, 0);
    // Only the second flag is set, and the check at the end expects italic from it.
    box.SetFont(String("Serif"), false, true, false, 20);
    const platform::HBRUSH brush = ask();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->color, RGB(10, 20, 30));
    EXPECT_EQ(context.backgroundColor, RGB(10, 20, 30));
    EXPECT_EQ(context.textColor, RGB(200, 100, 0));
    ASSERT_NE(context.font, nullptr);
    EXPECT_EQ(context.font->description.faceName, L"Serif");
    EXPECT_TRUE(context.font->description.italic);
}

// The box is neither placed nor shown, yet it can hold the focus and receive Enter. The key still
// counts as handled after the listener has destroyed the box, and the focus must not stay on the
// dead window.
TEST_F(TextBoxTest, AListenerMayDestroyTheBoxOnEnter) {
    struct Destroyer : Callable {
        std::unique_ptr<TextBox> box;
        void HandleAction(Caller*) override { box.reset(); }
    } destroyer;
    destroyer.box = std::make_unique<TextBox>();
    destroyer.box->AddListener(&destroyer);
    const HWND handle = Newest();
    platform::SetFocus(handle);
    EXPECT_TRUE(KeyDown(VK_RETURN));
    EXPECT_FALSE(platform::IsChildWindow(handle));
    EXPECT_EQ(platform::GetFocus(), nullptr);
}

} // namespace
