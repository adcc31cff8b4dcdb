// A fixed sample of a public icon set: each icon loads and matches an independent renderer.

#include <gtest/gtest.h>

#include "tests/geometry/corpus/IconComparison.h"

namespace {

using testing_support::IconComparison;

TEST(SVGCorpus, SampleOfSimpleIconsMatchesTheReferenceRenderer) {
    if (!IconComparison::HaveReferenceRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    const auto folder = IconComparison::FetchIconSet(ZUMVO_SVG_CORPUS_CACHE);
    if (!folder) GTEST_SKIP() << "the icon set could not be fetched with npm";
    const auto icons = IconComparison::ListIcons(*folder);
    // Guards against a set that was only partly unpacked, which would shrink the sample without
    // any other sign.
    ASSERT_GE(icons.size(), 3000u);
    IconComparison comparison(std::string(ZUMVO_SVG_CORPUS_CACHE) + "/work");
    int matched = 0, sampled = 0;
    // Every 40th icon of the sorted list: 3000 icons give indices 0 to 2960, which is 75
    // comparisons.
    for (std::size_t i = 0; i < icons.size(); i += 40) {
        // GoogleTest allows one standard error capture at a time, so this one has to be closed
        // below before the next icon opens its own.
        testing::internal::CaptureStderr();
        const auto score = comparison.Compare(icons[i]);
        testing::internal::GetCapturedStderr();
        ++sampled;
        // These are EXPECTs so that one bad icon does not hide the ones after it.
        EXPECT_TRUE(score.problem.empty()) << score.name << ": " << score.problem;
        EXPECT_TRUE(score.loaded) << score.name;
        if (score.iou >= 0.97) {
            ++matched;
        } else {
            ADD_FAILURE() << score.name << " IoU " << score.iou << " (strict " << score.strictIou << "), "
                          << score.messages << " messages";
        }
    }
    // Goes into the XML report, where the two numbers are equal when the IoU of each sampled icon
    // was high enough.
    RecordProperty("matched", matched);
    RecordProperty("sampled", sampled);
}

} // namespace
