/*
 * Maps an X keysym name to a virtual-key code by trying the regular families first, where the code
 * can be computed: letters and digits, keypad digits, then function keys. Whatever is left is
 * looked up in a table by exact, case-sensitive match. A result of 0 means that the name is
 * unknown, which lets the script parser go on to try the word as a number.
 */
#include "engine/platform/headless/KeyNames.h"

#include <array>
#include <utility>

#include "engine/platform/WinTypes.h"

namespace platform {

namespace {
constexpr int kF13 = 0x7C;
constexpr int kLastFunctionKey = 24;

// The keys that are neither letters, digits, function keys nor keypad digits.
constexpr std::array<std::pair<std::string_view, int>, 49> kNamedKeys{{
    {"BackSpace", VK_BACK},
    {"Tab", VK_TAB},
    {"Return", VK_RETURN},
    {"KP_Enter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"space", VK_SPACE},
    {"Prior", VK_PRIOR},
    {"Page_Up", VK_PRIOR},
    {"Next", VK_NEXT},
    {"Page_Down", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"Left", VK_LEFT},
    {"Up", VK_UP},
    {"Right", VK_RIGHT},
    {"Down", VK_DOWN},
    {"Print", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Pause", VK_PAUSE},
    {"Caps_Lock", VK_CAPITAL},
    {"Num_Lock", VK_NUMLOCK},
    {"Scroll_Lock", VK_SCROLL},
    {"Shift_L", VK_LSHIFT},
    {"Shift_R", VK_RSHIFT},
    {"Control_L", VK_LCONTROL},
    {"Control_R", VK_RCONTROL},
    {"Alt_L", VK_LMENU},
    {"Alt_R", VK_RMENU},
    {"Super_L", VK_LWIN},
    {"Super_R", VK_RWIN},
    {"Menu", VK_APPS},
    {"KP_Multiply", VK_MULTIPLY},
    {"KP_Add", VK_ADD},
    {"KP_Subtract", VK_SUBTRACT},
    {"KP_Decimal", VK_DECIMAL},
    {"KP_Divide", VK_DIVIDE},
    {"semicolon", VK_OEM_1},
    {"equal", VK_OEM_PLUS},
    {"comma", VK_OEM_COMMA},
    {"minus", VK_OEM_MINUS},
    {"period", VK_OEM_PERIOD},
    {"slash", VK_OEM_2},
    {"grave", VK_OEM_3},
    {"bracketleft", VK_OEM_4},
    {"backslash", VK_OEM_5},
    {"bracketright", VK_OEM_6},
    {"apostrophe", VK_OEM_7},
    {"less", VK_OEM_102},
}};

// "F1" to "F24" as 1 to 24, else 0.
int FunctionKeyNumber(std::string_view name) {
    // Refuses a leading zero, so "F0" and "F01" are no keys. At most two digits follow the F, so
    // the number stays below 100 and can't overflow.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0') return 0;
    int number = 0;
    for (const char c : name.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    // "F25" to "F99" get through the loop and are refused here.
    return number <= kLastFunctionKey ? number : 0;
}
} // namespace

int VirtualKeyFromKeyName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // Virtual-key codes of letters are their capitals' ASCII codes, so "a" and "A" both give
        // 65.
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    // Only four-character names fit, so "KP_7" is computed here while "KP_Add" goes on to the
    // table.
    if (name.size() == 4 && name.starts_with("KP_") && name[3] >= '0' && name[3] <= '9')
        return VK_NUMPAD0 + name[3] - '0';
    if (const int function = FunctionKeyNumber(name); function != 0) {
        // "F12" gives VK_F1 + 11 and "F13" gives 0x7C, the first code of the second range.
        return function <= 12 ? VK_F1 + function - 1 : kF13 + function - 13;
    }
    for (const auto& [keyName, code] : kNamedKeys) {
        if (keyName == name) return code;
    }
    return 0;
}

} // namespace platform
