/*
 * Checks a key tracker that reports presses and releases frame by frame. Press and Release act on
 * the held state at once and return whether the key was already held, while the pressed and
 * released marks show only after the following NextFrame and last for that one frame. The tests
 * therefore read a key through Look on both sides of NextFrame and compare its three answers as
 * one value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/KeyFrames.h"
#include "engine/platform/WinTypes.h"

namespace {

using platform::KeyFrames;

// What a frame reports for one key.
struct Seen {
    bool down, pressed, released;
    bool operator==(const Seen&) const = default;
};

Seen Look(const KeyFrames& keys, int key) { return {keys.IsDown(key), keys.WasPressed(key), keys.WasReleased(key)}; }

TEST(KeyFrames, EachPressAndReleaseIsReportedInExactlyOneFrame) {
    KeyFrames keys;
    EXPECT_FALSE(keys.Press(VK_F1));
    EXPECT_TRUE(keys.Press(VK_F1)) << "a second key-down of a held key is its repeat";
    EXPECT_EQ(Look(keys, VK_F1), (Seen{true, false, false})) << "held at once, pressed from the next frame";
    keys.NextFrame();
    EXPECT_EQ(Look(keys, VK_F1), (Seen{true, true, false}));
    keys.NextFrame();
    EXPECT_EQ(Look(keys, VK_F1), (Seen{true, false, false})) << "a frame with nothing new reports nothing";
    EXPECT_TRUE(keys.Release(VK_F1));
    EXPECT_FALSE(keys.Release(VK_F1)) << "released once";
    keys.NextFrame();
    EXPECT_EQ(Look(keys, VK_F1), (Seen{false, false, true}));
    keys.NextFrame();
    keys.NextFrame();
    EXPECT_EQ(Look(keys, VK_F1), (Seen{false, false, false}));
}

TEST(KeyFrames, ATapBetweenTwoFramesIsPressedAndReleasedInTheSameFrameAndOthersStayApart) {
    KeyFrames keys;
    keys.Press(VK_NUMPAD3);
    keys.Release(VK_NUMPAD3);
    keys.Press('P');
    keys.NextFrame();
    // Both marks are set although the key is up again: a reader of the held state alone would miss
    // the tap.
    EXPECT_EQ(Look(keys, VK_NUMPAD3), (Seen{false, true, true}));
    EXPECT_EQ(Look(keys, 'P'), (Seen{true, true, false}));
    EXPECT_EQ(Look(keys, 'p'), (Seen{false, false, false})) << "codes are not folded";
    keys.NextFrame();
    EXPECT_EQ(Look(keys, VK_NUMPAD3), (Seen{false, false, false}));
    EXPECT_EQ(Look(keys, 'P'), (Seen{true, false, false}));
}

TEST(KeyFrames, ReleaseAllLetsGoOfTheHeldKeysOnlyAndCodesOutsideTheTableAreNeverHeld) {
    KeyFrames keys;
    keys.Press(VK_LEFT);
    keys.Press(VK_F24);
    keys.Press(VK_SPACE);
    keys.Release(VK_SPACE);
    EXPECT_EQ(keys.ReleaseAll(), (std::vector<int>{VK_LEFT, VK_F24}));
    EXPECT_TRUE(keys.ReleaseAll().empty());
    keys.NextFrame();
    // VK_LEFT was pressed and let go by ReleaseAll before any NextFrame, so this first frame shows
    // both marks, just as a plain Release would.
    EXPECT_EQ(Look(keys, VK_LEFT), (Seen{false, true, true}));
    // 256 is the first code past a table of 256 keys, and -1 the last one before it.
    for (const int code : {-1, 256, 100000}) {
        EXPECT_FALSE(keys.Press(code));
        EXPECT_FALSE(keys.Release(code));
        keys.NextFrame();
        EXPECT_EQ(Look(keys, code), (Seen{false, false, false})) << code;
    }
}

} // namespace
