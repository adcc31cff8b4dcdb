/*
 * Sends raw mouse and key messages through RouteMouse and RouteKey and checks which child control
 * receives them, in which coordinates, and when the caller is told that no control took them.
 * Controls built through the guard type get Recorder as their procedure; it notes the message in
 * one shared list and then hands it to the default handling, so the control still reacts. The
 * fixture empties that list before a test and drops focus and capture after it, because both are
 * global state that outlives a test.
 */
#include "engine/platform/controls/ControlInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/controls/ChildWindows.h"
#include "tests/support/TextTyping.h"

namespace {

using namespace platform;

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    int x;
    int y;
};
std::vector<Received> received;

// Focus changes are left out, so the expected counts in the tests cover input messages alone. The
// coordinates are unpacked as signed values, which keeps points left of or above a control
// negative.
LRESULT Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SETFOCUS && message != WM_KILLFOCUS) {
        received.push_back({window, message, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    }
    // Still needed after recording: capture on a press and the character made from a key come from
    // the default handling.
    return DefaultChildProcedure(window, message, wParam, lParam);
}

/// A shown control whose messages are recorded; destroyed with the guard.
struct Control {
    HWND handle;
    Control(const wchar_t* kind, int x, int y, int width, int height)
        : handle(CreateChildWindow(kind, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, width, height, nullptr)) {
        // Installed after creation, so messages sent while the control is being created do not
        // reach the list.
        SetWindowProcedure(handle, &Recorder);
    }
    ~Control() { DestroyChildWindow(handle); }
};

class ControlInputTest : public ::testing::Test {
protected:
    void SetUp() override { received.clear(); }
    void TearDown() override {
        SetFocus(nullptr);
        ReleaseCapture();
    }
};

TEST_F(ControlInputTest, TheTopmostShownControlGetsTheMouseInClientCoordinates) {
    Control below(L"BUTTON", 10, 10, 100, 50);
    Control above(L"EDIT", 50, 20, 100, 50);
    // The point (60, 30) lies inside both controls, and the one created later wins. The next
    // point, (20, 15), lies in the lower one alone.
    EXPECT_TRUE(RouteMouse(WM_MOUSEMOVE, 0, MAKELPARAM(60, 30)));
    EXPECT_TRUE(RouteMouse(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 15)));
    ShowWindow(above.handle, SW_HIDE);
    EXPECT_TRUE(RouteMouse(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(60, 30)));
    EXPECT_FALSE(RouteMouse(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5))) << "outside every control: the game's";
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].window, above.handle);
    EXPECT_EQ(received[0].x, 9) << "60 less the left edge 50 and the border";
    EXPECT_EQ(received[0].y, 9);
    EXPECT_EQ(received[1].window, below.handle);
    EXPECT_EQ(received[1].message, WM_RBUTTONDOWN);
    EXPECT_EQ(received[2].window, below.handle) << "a hidden control takes no mouse";
    EXPECT_EQ(received[2].wParam, MK_SHIFT);
    // The last move went to no control, yet the cursor position must still follow it to (5, 5).
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 5);
    EXPECT_EQ(cursor.y, 5);
}

TEST_F(ControlInputTest, APressHoldsTheMouseUntilTheRelease) {
    Control button(L"BUTTON", 0, 0, 40, 20);
    RouteMouse(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), button.handle);
    EXPECT_TRUE(RouteMouse(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 200))) << "held: outside still goes to it";
    EXPECT_TRUE(RouteMouse(WM_LBUTTONUP, 0, MAKELPARAM(300, 200)));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(RouteMouse(WM_MOUSEMOVE, 0, MAKELPARAM(300, 200)));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].message, WM_LBUTTONUP);
    // 300 less the left edge 0 and the 1 pixel border: a held control gets client coordinates even
    // for points outside it.
    EXPECT_EQ(received[2].x, 299);
}

TEST_F(ControlInputTest, OnlyAQuickSecondPressOnTheSameSpotIsADoubleClick) {
    Control left(L"BUTTON", 0, 0, 40, 20);
    Control right(L"BUTTON", 100, 0, 40, 20);
    auto press = [](int x) {
        RouteMouse(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        RouteMouse(WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
    };
    // A pair needs the press just before it to be on the same control and within
    // kDoubleClickDistance. The fifth press fails as well, since the fourth was
    // kDoubleClickDistance + 1 away; only the sixth has a near predecessor.
    press(10);
    press(110); // another control: no pair
    press(10);
    press(10 + kDoubleClickDistance + 1); // too far from the first
    press(10);
    press(10);
    std::vector<UINT> presses;
    for (const Received& r : received) {
        if (r.message != WM_LBUTTONUP) presses.push_back(r.message);
    }
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN, WM_LBUTTONDOWN,
                                          WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

TEST_F(ControlInputTest, KeysAndTextGoToTheFocusedControl) {
    Control first(L"EDIT", 0, 0, 40, 20);
    Control second(L"EDIT", 0, 30, 40, 20);
    // Typed text comes as SDL text input through the event pump, whose characters the engine's window
    // procedure offers to the controls like any other key message.
    std::vector<bool> taken;
    // The callback stands in for the window procedure. It writes to `taken` by reference, so
    // `taken` has to be declared first and outlive `typing`.
    testing_support::TextTyping typing([&taken](const PostedMessage& message) {
        taken.push_back(RouteKey(message.message, message.wParam, message.lParam));
    });
    EXPECT_FALSE(RouteKey(WM_KEYDOWN, 'A', 0));
    EXPECT_EQ(typing.Type("a"), 1);
    EXPECT_EQ(taken, std::vector<bool>{false}) << "no control has the focus";
    SetFocus(second.handle);
    EXPECT_TRUE(RouteKey(WM_KEYDOWN, VK_RETURN, 0));
    EXPECT_TRUE(RouteKey(WM_KEYUP, VK_RETURN, 0));
    taken.clear();
    // Three UTF-8 bytes but two characters: C3 A9 decodes to U+00E9, so two WM_CHAR messages
    // arrive.
    EXPECT_EQ(typing.Type("\xC3\xA9z"), 2);
    EXPECT_EQ(taken, (std::vector<bool>{true, true}));
    // Return counts as three, because its key-down also produces a WM_CHAR with '\r'. Nothing sent
    // before the focus was set may appear in the list.
    ASSERT_EQ(received.size(), 5u);
    const std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, L'\r'}, {WM_KEYUP, VK_RETURN}, {WM_CHAR, 0xE9}, {WM_CHAR, L'z'}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(received[i].window, second.handle);
        EXPECT_EQ(received[i].message, expected[i].first) << i;
        EXPECT_EQ(received[i].wParam, expected[i].second) << i;
    }
}

TEST_F(ControlInputTest, AStaleHandleGivesNeutralResults) {
    HWND stale;
    {
        Control gone(L"EDIT", 0, 0, 40, 20);
        stale = gone.handle;
        SetFocus(stale);
        // The control is destroyed while it holds both focus and capture, so destruction itself
        // has to clear them.
        SetCapture(stale);
    }
    EXPECT_FALSE(IsChildWindow(stale));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SendMessage(stale, WM_GETTEXTLENGTH, 0, 0), 0);
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(GetClientRect(stale, &rect));
    EXPECT_FALSE(MoveWindow(stale, 0, 0, 10, 10, true));
    EXPECT_EQ(GetDC(stale), nullptr);
    // This kind is not supported, so creation yields null instead of a handle.
    EXPECT_EQ(CreateChildWindow(L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, nullptr), nullptr);
    Control fresh(L"EDIT", 0, 0, 40, 20);
    EXPECT_NE(fresh.handle, stale) << "handles are never reused";
}

TEST_F(ControlInputTest, ChildrenAreListedPerParentInCreationOrder) {
    int parentA = 0;
    int parentB = 0;
    // The parents are just two distinct addresses used as keys; no window stands behind them.
    const HWND a = reinterpret_cast<HWND>(&parentA);
    const HWND b = reinterpret_cast<HWND>(&parentB);
    const HWND one = CreateChildWindow(L"BUTTON", L"", WS_CHILD, 0, 0, 0, 0, a);
    const HWND other = CreateChildWindow(L"BUTTON", L"", WS_CHILD, 0, 0, 0, 0, b);
    const HWND two = CreateChildWindow(L"EDIT", L"", WS_CHILD, 0, 0, 0, 0, a);
    EXPECT_EQ(EnumChildWindows(a), (std::vector<HWND>{one, two}));
    EXPECT_EQ(EnumChildWindows(b), (std::vector<HWND>{other}));
    // No guard owns these handles, so they are destroyed by hand, or they would stay listed.
    for (const HWND window : {one, other, two}) DestroyChildWindow(window);
    EXPECT_TRUE(EnumChildWindows(a).empty());
}

} // namespace
