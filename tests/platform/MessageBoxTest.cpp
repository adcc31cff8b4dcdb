/*
 * Checks that message boxes go to the innermost living MessageCapture, and to the one around it
 * again once that ends.
 */
#include <gtest/gtest.h>

#include "engine/platform/MessageBox.h"
#include "tests/support/MessageCapture.h"

namespace {

TEST(MessageBox, CaptureReceivesCaptionTextAndKindAndThenRestoresThePreviousHandler) {
    {
        testing_support::MessageCapture capture;
        platform::ShowMessageBox(L"Zumvo", L"Font \u00e9 failed", platform::MessageKind::Warning);
        platform::ShowMessageBox(L"No Title", L"fatal", platform::MessageKind::Error);
        const auto messages = capture.Messages();
        // Stops the test here on a wrong count, as the lines below index both messages.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].caption, L"Zumvo");
        EXPECT_EQ(messages[0].text, L"Font \u00e9 failed");
        EXPECT_EQ(messages[0].kind, platform::MessageKind::Warning);
        EXPECT_EQ(messages[1].kind, platform::MessageKind::Error);
    }
    testing_support::MessageCapture outer;
    {
        testing_support::MessageCapture inner;
        platform::ShowMessageBox(L"a", L"b", platform::MessageKind::Warning);
        EXPECT_EQ(inner.Count(), 1u);
    }
    platform::ShowMessageBox(L"a", L"c", platform::MessageKind::Warning);
    // Exactly one: the message shown while the inner capture lived must not have reached this one
    // too.
    EXPECT_EQ(outer.Count(), 1u);
}

} // namespace
