/*
 * Drives push buttons through the platform layer's own mouse and key routing and checks which
 * input reaches their listeners. A test creates a button, takes its window handle with Newest,
 * feeds presses, moves, releases or keys to the router, and then reads the listener's count or the
 * platform's focus, capture and held state. Newest returns the last child window, so a handle has
 * to be taken before another control is created. Focus and key state are global to the process,
 * which is why the fixture resets them after each test.
 */
#include "engine/events/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/KeyTable.h"
#include "engine/platform/controls/ChildWindows.h"
#include "engine/platform/controls/ControlInput.h"

namespace {

// Counts the notifications and remembers their sender, so a test can tell both how often a button
// fired and that it passed itself as the caller.
class Counter : public Callable {
public:
    int count = 0;
    Caller* last = nullptr;
    void HandleAction(Caller* caller) override {
        ++count;
        last = caller;
    }
};

/// The handle of the control created last.
HWND Newest() { return platform::EnumChildWindows(GameEngine::Instance()->GetWindowHandle()).back(); }

// Packs x into the low word and y into the high word, as mouse messages carry them. Every message
// except the release reports the left button as down, so a WM_MOUSEMOVE sent here counts as a
// drag. The result tells whether a control took the message; false leaves it to the game.
bool Mouse(UINT message, int x, int y) {
    return platform::RouteMouse(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

bool KeyDown(int key) { return platform::RouteKey(WM_KEYDOWN, static_cast<WPARAM>(key), 0); }

class ButtonTest : public ::testing::Test {
protected:
    // Runs after the test's own buttons are gone. A Shift left down or a stale focus would
    // otherwise change how Tab and Space behave in the next test.
    void TearDown() override {
        platform::ReleaseAllKeys();
        platform::SetFocus(nullptr);
    }

    /// A shown button at (10, 20), 100 x 30, with a counting listener.
    std::unique_ptr<Button> PlacedButton(Counter& counter) {
        auto button = std::make_unique<Button>(String("OK"));
        button->SetBounds(10, 20, 100, 30);
        button->Show();
        // The button is given the address of the counter, so the tests declare the counter first:
        // locals are destroyed in reverse order and the button goes before its listener.
        button->AddListener(&counter);
        return button;
    }
};

TEST_F(ButtonTest, ANewButtonIsHiddenAndEmptyUntilPlacedAndShown) {
    Button button;
    const HWND handle = Newest();
    EXPECT_EQ(button.GetCallerType(), CallerType::Button);
    EXPECT_FALSE(platform::IsWindowVisible(handle));
    // With no bounds set the size is 0 by 0. The border is not subtracted from an empty rectangle,
    // which would give a negative size.
    const RECT2 bounds = button.GetBounds();
    EXPECT_EQ(bounds.right - bounds.left, 0);
    EXPECT_EQ(bounds.bottom - bounds.top, 0);
    EXPECT_FALSE(Mouse(WM_LBUTTONDOWN, 0, 0)) << "a hidden button leaves the mouse to the game";
    // The release is sent even though the press was refused, so that no half-finished click
    // carries over into the next step.
    Mouse(WM_LBUTTONUP, 0, 0);
    button.SetBounds(0, 0, 40, 20);
    EXPECT_FALSE(Mouse(WM_LBUTTONDOWN, 5, 5)) << "placed but not shown";
    Mouse(WM_LBUTTONUP, 5, 5);
    button.Show();
    EXPECT_TRUE(platform::IsWindowVisible(handle));
    EXPECT_TRUE(Mouse(WM_LBUTTONDOWN, 5, 5));
    Mouse(WM_LBUTTONUP, 5, 5);
    button.Hide();
    EXPECT_FALSE(platform::IsWindowVisible(handle));
}

TEST_F(ButtonTest, GetBoundsExcludesTheOnePixelBorder) {
    Button button;
    button.SetBounds(10, 20, 100, 30);
    // Left and top stay as given while two pixels, one per side, come off the width and the
    // height: 10 + 100 - 2 = 108 and 20 + 30 - 2 = 48.
    const RECT2 bounds = button.GetBounds();
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 108);
    EXPECT_EQ(bounds.bottom, 48);
}

TEST_F(ButtonTest, TextRoundTripsAndStartsAsGiven) {
    Button named(String("Start"));
    EXPECT_STREQ(named.GetText().ToWideText(), L"Start");
    Button plain;
    EXPECT_EQ(plain.GetText().GetLength(), 0);
    // The narrow text is read back as wide characters, so the accented letter checks the
    // conversion in both directions, which plain ASCII would not.
    plain.SetText(String("Retry \u00e9"));
    EXPECT_STREQ(plain.GetText().ToWideText(), L"Retry \u00e9");
}

// A click needs its press and its release on the button; what the pointer does in between does not
// matter. The button covers x from 10 to 109 and y from 20 to 49, so (10, 20) is its outermost
// corner and still counts, while x = 110 is the first column outside.
TEST_F(ButtonTest, ClickNotifiesOnlyForAPressAndReleaseOnTheButton) {
    struct Step {
        UINT message;
        int x;
        int y;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int notifications;
    } cases[] = {
        {"press and release inside", {{WM_LBUTTONDOWN, 50, 30}, {WM_LBUTTONUP, 52, 31}}, 1},
        {"press inside, drag out, release outside",
         {{WM_LBUTTONDOWN, 50, 30}, {WM_MOUSEMOVE, 200, 200}, {WM_LBUTTONUP, 200, 200}},
         0},
        {"press inside, out and back in, release inside",
         {{WM_LBUTTONDOWN, 50, 30}, {WM_MOUSEMOVE, 200, 30}, {WM_MOUSEMOVE, 60, 30}, {WM_LBUTTONUP, 60, 30}},
         1},
        {"press outside, release inside", {{WM_LBUTTONDOWN, 300, 300}, {WM_LBUTTONUP, 50, 30}}, 0},
        {"release on the border", {{WM_LBUTTONDOWN, 50, 30}, {WM_LBUTTONUP, 10, 20}}, 1},
        {"release just outside", {{WM_LBUTTONDOWN, 50, 30}, {WM_LBUTTONUP, 110, 30}}, 0},
        {"double click",
         {{WM_LBUTTONDOWN, 50, 30}, {WM_LBUTTONUP, 50, 30}, {WM_LBUTTONDOWN, 50, 30}, {WM_LBUTTONUP, 50, 30}},
         2},
    };
    for (const auto& c : cases) {
        // A new counter and a new button for each case keep the counts independent of the cases
        // before.
        Counter counter;
        const auto button = PlacedButton(counter);
        for (const Step& step : c.steps) Mouse(step.message, step.x, step.y);
        EXPECT_EQ(counter.count, c.notifications) << c.name;
        if (counter.count > 0) {
            EXPECT_EQ(counter.last, button.get()) << c.name;
        }
    }
}

// Watches the messages the button's window really receives. Presses two and three follow equally
// fast, yet the third is a plain press again: a double click uses up its pair and a new one
// starts. All three still count as clicks, so the button has to treat both messages as a press.
TEST_F(ButtonTest, TheSecondPressOfADoubleClickArrivesAsADoubleClick) {
    Counter counter;
    const auto button = PlacedButton(counter);
    const HWND handle = Newest();
    // Static because the lambda has to convert to a plain function pointer and so cannot capture
    // locals. It is cleared first, since a static keeps its contents when the test is repeated in
    // the same process.
    static std::vector<UINT> seen;
    seen.clear();
    static platform::WindowProcedure inner = nullptr;
    // Replaces the window's procedure and keeps the previous one. The lambda must pass every
    // message on to it, or the button would never see the presses and the count would stay at 0.
    inner = platform::SetWindowProcedure(handle, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) seen.push_back(m);
        return platform::CallWindowProcedure(inner, w, m, wp, lp);
    });
    for (int i = 0; i < 3; ++i) {
        Mouse(WM_LBUTTONDOWN, 50, 30);
        Mouse(WM_LBUTTONUP, 50, 30);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
    EXPECT_EQ(counter.count, 3);
}

TEST_F(ButtonTest, SpaceNotifiesOncePerKeyDownWhileFocused) {
    Counter counter;
    const auto button = PlacedButton(counter);
    EXPECT_FALSE(KeyDown(VK_SPACE)) << "no control has the focus";
    EXPECT_EQ(counter.count, 0);
    platform::SetFocus(Newest());
    // A key click happens on the way down and does not wait for the release, so a held key
    // notifies again with each repeat.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(KeyDown(VK_SPACE)); // the first press and two repeats
    EXPECT_EQ(counter.count, 3);
    platform::RouteKey(WM_KEYUP, VK_SPACE, 0);
    KeyDown(VK_RETURN);
    EXPECT_EQ(counter.count, 3) << "only Space clicks a button";
}

TEST_F(ButtonTest, AClickGivesTheButtonTheFocus) {
    Counter counter;
    const auto button = PlacedButton(counter);
    Mouse(WM_LBUTTONDOWN, 50, 30);
    Mouse(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(platform::GetFocus(), Newest());
}

// The order of the focus is the order of creation, a, b, c, and it wraps at both ends.
TEST_F(ButtonTest, TabCyclesTheFocusAndEscapeReturnsItToTheGame) {
    Button first;
    const HWND a = Newest();
    Button second;
    const HWND b = Newest();
    Button third; // hidden and disabled controls take part in the order too
    const HWND c = Newest();
    third.SetEnabled(false);
    platform::SetFocus(c);
    // Sent straight to the window because the key router does not deliver to a disabled control.
    // The handler itself still moves the focus on.
    platform::SendMessage(c, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(platform::GetFocus(), a) << "Tab from the last reaches the first";
    KeyDown(VK_TAB);
    EXPECT_EQ(platform::GetFocus(), b);
    // The Tab handler looks up Shift in the key table and not in the message, so the state has to
    // be set before Tab is sent and cleared before the Escape step.
    platform::SetKeyDown(VK_SHIFT, true);
    KeyDown(VK_TAB);
    EXPECT_EQ(platform::GetFocus(), a);
    KeyDown(VK_TAB);
    EXPECT_EQ(platform::GetFocus(), c) << "Shift+Tab from the first reaches the last";
    platform::SetKeyDown(VK_SHIFT, false);
    platform::SetFocus(b);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(platform::GetFocus(), nullptr) << "Escape gives the focus to the game's window";
}

// Being disabled affects the two inputs differently: the mouse is taken and dropped so that the
// click does not fall through to the game, while a key is refused even with the focus on the
// button.
TEST_F(ButtonTest, ADisabledButtonSwallowsTheMouseWithoutNotifying) {
    Counter counter;
    const auto button = PlacedButton(counter);
    button->SetEnabled(false);
    EXPECT_TRUE(Mouse(WM_LBUTTONDOWN, 50, 30)) << "the game does not get a click on a control";
    EXPECT_TRUE(Mouse(WM_LBUTTONUP, 50, 30));
    platform::SetFocus(Newest());
    EXPECT_FALSE(KeyDown(VK_SPACE));
    EXPECT_EQ(counter.count, 0);
    button->SetEnabled(true);
    Mouse(WM_LBUTTONDOWN, 50, 30);
    Mouse(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(counter.count, 1);
}

// Runs the four combinations of hiding or disabling with restoring or not. The press must be
// forgotten at the moment of the change, not at the release, or a button restored in time would
// still click.
TEST_F(ButtonTest, DisablingOrHidingDuringAPressCancelsTheClick) {
    for (const bool hide : {false, true}) {
        for (const bool restore : {false, true}) {
            Counter counter;
            const auto button = PlacedButton(counter);
            Mouse(WM_LBUTTONDOWN, 50, 30);
            if (hide)
                button->Hide();
            else
                button->SetEnabled(false);
            // Shown or enabled again before the release: the press was still cancelled.
            if (restore && hide) button->Show();
            if (restore && !hide) button->SetEnabled(true);
            EXPECT_FALSE(platform::IsButtonHeld(Newest()));
            Mouse(WM_LBUTTONUP, 50, 30);
            EXPECT_EQ(counter.count, 0) << (hide ? "hidden" : "disabled") << (restore ? " and restored" : "");
            // A second full click shows that the cancelling leaves no lasting state: it counts
            // once if the button was restored and not at all otherwise.
            Mouse(WM_LBUTTONDOWN, 50, 30);
            EXPECT_EQ(platform::IsButtonHeld(Newest()), restore) << "only a shown, enabled button is held";
            Mouse(WM_LBUTTONUP, 50, 30);
            EXPECT_FALSE(platform::IsButtonHeld(Newest()));
            EXPECT_EQ(counter.count, restore ? 1 : 0) << "a new press clicks once the button takes input";
        }
    }
}

TEST_F(ButtonTest, SetFontSelectsTheFontWhenTheColourMessageComes) {
    Button button;
    const HWND handle = Newest();
    platform::DeviceContext context;
    EXPECT_EQ(platform::SendMessage(handle, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(&context),
                                    reinterpret_cast<LPARAM>(handle)),
              0);
    EXPECT_EQ(context.font, nullptr) << "no font before SetFont";
    // The name is longer than the face field, which has room for 31 characters and a terminator.
    // With all three flags true this call does not tell their order apart.
    button.SetFont(String("An exceedingly long face name of forty chars"), true, true, true, 18);
    platform::SendMessage(handle, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(&context), reinterpret_cast<LPARAM>(handle));
    ASSERT_NE(context.font, nullptr);
    const platform::LogicalFont& font = context.font->description;
    EXPECT_EQ(font.faceName, L"An exceedingly long face name o") << "the face field keeps 31 characters";
    EXPECT_EQ(font.height, 18);
    EXPECT_EQ(font.weight, platform::FW_BOLD);
    EXPECT_TRUE(font.italic);
    EXPECT_TRUE(font.underline);
    button.SetFont(String("Serif"), false, false, false, 0);
    // The message has to be sent again, because SetFont alone does not select the new font into
    // this context. Without bold the weight is FW_DONTCARE, not a normal weight.
    platform::SendMessage(handle, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(&context), reinterpret_cast<LPARAM>(handle));
    EXPECT_EQ(context.font->description.faceName, L"Serif");
    EXPECT_EQ(context.font->description.weight, platform::FW_DONTCARE);
}

// The engine's window forwards its children's colour messages as the edit one, the controls' painter
// asks a button with the button one: both select the button's font and answer 0, nothing else.
TEST_F(ButtonTest, BothColourMessagesSelectTheFontAndAnswerZero) {
    for (const UINT message : {WM_CTLCOLOREDIT, WM_CTLCOLORBTN}) {
        SCOPED_TRACE(message);
        Button button;
        const HWND handle = Newest();
        platform::DeviceContext context;
        EXPECT_EQ(platform::SendMessage(handle, message, reinterpret_cast<WPARAM>(&context),
                                        reinterpret_cast<LPARAM>(handle)),
                  0);
        EXPECT_EQ(context.font, nullptr) << "no font before SetFont";
        button.SetFont(String("Sans"), false, false, false, 12);
        EXPECT_EQ(platform::SendMessage(handle, message, reinterpret_cast<WPARAM>(&context),
                                        reinterpret_cast<LPARAM>(handle)),
                  0);
        ASSERT_NE(context.font, nullptr);
        EXPECT_EQ(context.font->description.faceName, L"Sans");
        // Compared with a freshly made context, so the check holds whatever the default background
        // colour is.
        EXPECT_EQ(context.backgroundColor, platform::DeviceContext{}.backgroundColor) << "a button sets no colours";
    }
}

TEST_F(ButtonTest, AReplacedFontLeavesNoDanglingSelection) {
    Button button;
    const HWND handle = Newest();
    button.SetFont(String("Sans"), false, false, false, 12);
    // Uses the window's own device context instead of a local one, because that is where a
    // replaced font has to be deselected. The later GetDC calls read the same context back.
    platform::SendMessage(handle, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(platform::GetDC(handle)),
                          reinterpret_cast<LPARAM>(handle));
    ASSERT_NE(platform::GetDC(handle)->font, nullptr);
    button.SetFont(String("Serif"), false, false, false, 12);
    EXPECT_EQ(platform::GetDC(handle)->font, nullptr) << "the deleted font is no longer selected";
}

// The listener owns the button and resets it inside HandleAction, so the button dies while its
// release is still being handled. Code that runs after the notification must not touch the button,
// and the window and the mouse capture have to be gone by then.
TEST_F(ButtonTest, AListenerMayDestroyTheButtonItHears) {
    struct Destroyer : Callable {
        std::unique_ptr<Button> button;
        int calls = 0;
        void HandleAction(Caller*) override {
            ++calls;
            button.reset();
        }
    } destroyer;
    destroyer.button = std::make_unique<Button>(String("Go"));
    destroyer.button->SetBounds(0, 0, 50, 20);
    destroyer.button->Show();
    destroyer.button->AddListener(&destroyer);
    // Saved before the click, since afterwards the button's window no longer exists and Newest
    // would return another control or read an empty list.
    const HWND handle = Newest();
    Mouse(WM_LBUTTONDOWN, 10, 10);
    Mouse(WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(destroyer.calls, 1);
    EXPECT_FALSE(platform::IsChildWindow(handle));
    EXPECT_EQ(platform::GetCapture(), nullptr);
    EXPECT_FALSE(Mouse(WM_LBUTTONDOWN, 10, 10)) << "the destroyed button takes no more input";
    Mouse(WM_LBUTTONUP, 10, 10);
}

} // namespace
