/*
 * Checks that the shared key table remembers held keys and ignores codes outside its range.
 */
#include <gtest/gtest.h>

#include "engine/platform/KeyTable.h"

namespace {

TEST(KeyTable, RecordsKeysAndIgnoresCodesOutOfRange) {
    // The table outlives a single test, so it is cleared first and left empty at the end.
    platform::ReleaseAllKeys();
    platform::SetKeyDown(37, true);
    platform::SetKeyDown(300, true);
    platform::SetKeyDown(-1, true);
    EXPECT_TRUE(platform::IsKeyDown(37));
    EXPECT_FALSE(platform::IsKeyDown(38));
    EXPECT_FALSE(platform::IsKeyDown(300));
    EXPECT_FALSE(platform::IsKeyDown(-1));
    platform::ReleaseAllKeys();
    EXPECT_FALSE(platform::IsKeyDown(37));
}

} // namespace
