/*
 * Checks the translation between scancodes, virtual key codes and mouse flags. A table fixes the
 * expected code of single keys, and a sweep over the scancodes then checks that the reverse lookup
 * agrees with the forward one. The reverse lookup also takes the unsided modifier codes, which the
 * forward one does not give for the sided keys.
 */
#include <gtest/gtest.h>

#include "engine/platform/InputTranslator.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/WinTypes.h"

namespace {

// Scancodes are USB HID keyboard usage ids.
TEST(KeyMap, EveryKeyAGameMayWatchHasItsVirtualKeyCode) {
    struct Case {
        int scancode;
        int virtualKey;
    };
    // Two scancodes may share a code: 40 and 88 both give VK_RETURN. The last four rows are
    // scancodes with no key, zero and negative ones included, and they give 0.
    const Case cases[] = {
        {4, 'A'},
        {29, 'Z'},
        {30, '1'},
        {38, '9'},
        {39, '0'},
        {80, VK_LEFT},
        {82, VK_UP},
        {79, VK_RIGHT},
        {81, VK_DOWN},
        {41, VK_ESCAPE},
        {40, VK_RETURN},
        {88, VK_RETURN},
        {44, VK_SPACE},
        {43, VK_TAB},
        {42, VK_BACK},
        {58, VK_F1},
        {69, VK_F12},
        {73, VK_INSERT},
        {76, VK_DELETE},
        {74, VK_HOME},
        {77, VK_END},
        {75, VK_PRIOR},
        {78, VK_NEXT},
        {98, VK_NUMPAD0},
        {89, VK_NUMPAD0 + 1},
        {97, VK_NUMPAD9},
        {85, VK_MULTIPLY},
        {87, VK_ADD},
        {86, VK_SUBTRACT},
        {99, VK_DECIMAL},
        {84, VK_DIVIDE},
        {51, VK_OEM_1},
        {46, VK_OEM_PLUS},
        {54, VK_OEM_COMMA},
        {45, VK_OEM_MINUS},
        {55, VK_OEM_PERIOD},
        {56, VK_OEM_2},
        {53, VK_OEM_3},
        {47, VK_OEM_4},
        {49, VK_OEM_5},
        {48, VK_OEM_6},
        {52, VK_OEM_7},
        {100, VK_OEM_102},
        {225, VK_LSHIFT},
        {229, VK_RSHIFT},
        {224, VK_LCONTROL},
        {228, VK_RCONTROL},
        {226, VK_LMENU},
        {230, VK_RMENU},
        {57, VK_CAPITAL},
        {0, 0},
        {3, 0},
        {300, 0},
        {-1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::VirtualKeyFromScancode(c.scancode), c.virtualKey) << c.scancode;
}

// A key that has no sided form gives 0, so a caller can tell that there is no second code to
// handle.
TEST(KeyMap, SidedModifiersShareTheirGenericCode) {
    EXPECT_EQ(platform::GenericModifierKey(VK_LSHIFT), VK_SHIFT);
    EXPECT_EQ(platform::GenericModifierKey(VK_RSHIFT), VK_SHIFT);
    EXPECT_EQ(platform::GenericModifierKey(VK_LCONTROL), VK_CONTROL);
    EXPECT_EQ(platform::GenericModifierKey(VK_RMENU), VK_MENU);
    EXPECT_EQ(platform::GenericModifierKey('A'), 0);
}

TEST(KeyMap, EveryKeysCodeLeadsBackToAKeyWithThatCode) {
    int keys = 0;
    // Starts at 1 because 0 stands for no key in both directions, and runs well past the highest
    // scancode in the table above.
    for (int scancode = 1; scancode < 512; ++scancode) {
        const int key = platform::VirtualKeyFromScancode(scancode);
        if (key == 0) continue;
        ++keys;
        // Compares key codes and not scancodes, since the way back is not unique: 88 gives
        // VK_RETURN, which may lead back to 40, and both are right.
        EXPECT_EQ(platform::VirtualKeyFromScancode(platform::ScancodeFromVirtualKey(key)), key) << scancode;
    }
    // Guards the loop itself: if the lookup gave 0 for everything, each pass would be skipped and
    // nothing would have been compared.
    EXPECT_GT(keys, 100);
    // The shared modifier codes are the left keys; codes no key has give none.
    EXPECT_EQ(platform::VirtualKeyFromScancode(platform::ScancodeFromVirtualKey(VK_SHIFT)), VK_LSHIFT);
    EXPECT_EQ(platform::VirtualKeyFromScancode(platform::ScancodeFromVirtualKey(VK_CONTROL)), VK_LCONTROL);
    EXPECT_EQ(platform::VirtualKeyFromScancode(platform::ScancodeFromVirtualKey(VK_MENU)), VK_LMENU);
    for (const int none : {0, VK_LBUTTON, VK_RBUTTON, 0x07, 0xFF, -1, 1000})
        EXPECT_EQ(platform::ScancodeFromVirtualKey(none), 0) << none;
}

TEST(MouseKeyFlags, ButtonsAndModifiersBecomeTheirMkBits) {
    EXPECT_EQ(platform::MouseKeyFlags(0, false, false), 0u);
    EXPECT_EQ(platform::MouseKeyFlags(MK_LBUTTON | MK_RBUTTON, false, false), MK_LBUTTON | MK_RBUTTON);
    EXPECT_EQ(platform::MouseKeyFlags(MK_MBUTTON, true, true), MK_MBUTTON | MK_SHIFT | MK_CONTROL);
    // With every bit set in the button argument only the three button bits come through; the shift
    // and control bits are dropped, as those follow the two bool arguments alone.
    EXPECT_EQ(platform::MouseKeyFlags(0xFFFFFFFFu, false, false), MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
}

} // namespace
