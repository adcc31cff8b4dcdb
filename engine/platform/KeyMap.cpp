/*
 * Maps scancodes to virtual-key codes by ranges first and then by a table of single keys. The
 * reverse direction has no table of its own: it searches the forward mapping, so the two cannot
 * disagree.
 */
#include "engine/platform/KeyMap.h"

#include <array>
#include <utility>

#include "engine/platform/WinTypes.h"

namespace platform {

namespace {
constexpr int kLetterA = 4, kLetterZ = 29;
constexpr int kDigit1 = 30, kDigit0 = 39;
constexpr int kF1 = 58, kF12 = 69;
constexpr int kF13 = 104, kF24 = 115;
constexpr int kKeypad1 = 89, kKeypad9 = 97;

// Keys outside the contiguous ranges above.
constexpr std::array<std::pair<int, int>, 49> kSingleKeys{{
    {40, VK_RETURN},   {41, VK_ESCAPE},  {42, VK_BACK},      {43, VK_TAB},        {44, VK_SPACE},    {45, VK_OEM_MINUS},
    {46, VK_OEM_PLUS}, {47, VK_OEM_4},   {48, VK_OEM_6},     {49, VK_OEM_5},      {50, VK_OEM_5},    {51, VK_OEM_1},
    {52, VK_OEM_7},    {53, VK_OEM_3},   {54, VK_OEM_COMMA}, {55, VK_OEM_PERIOD}, {56, VK_OEM_2},    {57, VK_CAPITAL},
    {70, VK_SNAPSHOT}, {71, VK_SCROLL},  {72, VK_PAUSE},     {73, VK_INSERT},     {74, VK_HOME},     {75, VK_PRIOR},
    {76, VK_DELETE},   {77, VK_END},     {78, VK_NEXT},      {79, VK_RIGHT},      {80, VK_LEFT},     {81, VK_DOWN},
    {82, VK_UP},       {83, VK_NUMLOCK}, {84, VK_DIVIDE},    {85, VK_MULTIPLY},   {86, VK_SUBTRACT}, {87, VK_ADD},
    {88, VK_RETURN},   {98, VK_NUMPAD0}, {99, VK_DECIMAL},   {100, VK_OEM_102},   {101, VK_APPS},    {224, VK_LCONTROL},
    {225, VK_LSHIFT},  {226, VK_LMENU},  {227, VK_LWIN},     {228, VK_RCONTROL},  {229, VK_RSHIFT},  {230, VK_RMENU},
    {231, VK_RWIN},
}};

constexpr int kFirstFunctionKey = VK_F1;
constexpr int kF13Code = 0x7C;
} // namespace

int VirtualKeyFromScancode(int scancode) {
    if (scancode >= kLetterA && scancode <= kLetterZ) return 'A' + (scancode - kLetterA);
    // The digit 0 comes after 9 in scancodes but before 1 in characters, so it is handled apart:
    // 38 gives '1' + 8 = '9', and 39 gives '0'.
    if (scancode >= kDigit1 && scancode < kDigit0) return '1' + (scancode - kDigit1);
    if (scancode == kDigit0) return '0';
    if (scancode >= kF1 && scancode <= kF12) return kFirstFunctionKey + (scancode - kF1);
    if (scancode >= kF13 && scancode <= kF24) return kF13Code + (scancode - kF13);
    // Keypad 1 to 9 only; keypad 0 has scancode 98, after 9, and is found in the table.
    if (scancode >= kKeypad1 && scancode <= kKeypad9) return VK_NUMPAD0 + 1 + (scancode - kKeypad1);
    for (const auto& [code, key] : kSingleKeys) {
        if (code == scancode) return key;
    }
    return 0;
}

int ScancodeFromVirtualKey(int virtualKey) {
    constexpr int kScancodeCount = 512; // as many as SDL numbers
    // The forward mapping yields only sided modifier codes, so a search for a shared one would
    // find nothing; the left key stands in for it.
    switch (virtualKey) {
    case VK_SHIFT:
        virtualKey = VK_LSHIFT;
        break;
    case VK_CONTROL:
        virtualKey = VK_LCONTROL;
        break;
    case VK_MENU:
        virtualKey = VK_LMENU;
        break;
    default:
        break;
    }
    // Scancodes without a key map to 0, so a search for 0 would wrongly match scancode 1.
    if (virtualKey <= 0) return 0;
    // Going upwards makes the lowest scancode win where two share a code: VK_RETURN gives 40, not
    // the keypad's 88, and VK_OEM_5 gives 49, not 50.
    for (int scancode = 1; scancode < kScancodeCount; ++scancode) {
        if (VirtualKeyFromScancode(scancode) == virtualKey) return scancode;
    }
    return 0;
}

int GenericModifierKey(int virtualKey) {
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

} // namespace platform
