/*
 * Fills one GameState with a value of each kind, then reads it back rightly and wrongly,
 * overwrites an entry and clears it, to show that a name carries its kind along with its value.
 */
#include "engine/core/GameState.h"

#include <gtest/gtest.h>

namespace {

TEST(GameState, ValuesComeBackAsStoredAndAnyOtherKindOrNameGivesTheFallback) {
    GameState state;
    EXPECT_TRUE(state.IsEmpty());
    // Too large for 32 bits, so a narrower store would show.
    state.SetInt("score", 1234567890123LL);
    state.SetDouble("x", -2.5);
    // The length 8 is given so the zero byte in the middle is kept; without it the text would end
    // after "tile".
    state.SetText("name", std::string("tile\0set", 8));
    state.SetBytes("board", {std::byte{0}, std::byte{255}, std::byte{7}});
    EXPECT_EQ(state.GetInt("score"), 1234567890123LL);
    EXPECT_EQ(state.GetDouble("x"), -2.5);
    EXPECT_EQ(state.GetText("name"), std::string("tile\0set", 8));
    EXPECT_EQ(state.GetBytes("board"), (std::vector<std::byte>{std::byte{0}, std::byte{255}, std::byte{7}}));

    // Read as another kind: the fallback, not a reinterpretation.
    EXPECT_EQ(state.GetInt("x", -1), -1);
    EXPECT_EQ(state.GetDouble("score", 9), 9);
    EXPECT_EQ(state.GetText("board", "none"), "none");
    EXPECT_TRUE(state.GetBytes("name").empty());
    EXPECT_EQ(state.GetInt("missing", 42), 42);
    EXPECT_FALSE(state.Has("missing"));

    // A name stored again takes the new kind.
    state.SetText("score", "high");
    EXPECT_EQ(state.GetInt("score", 0), 0);
    EXPECT_EQ(state.GetText("score"), "high");
    state.Clear();
    EXPECT_TRUE(state.IsEmpty());
}

} // namespace
