// Fonts from a file or a resource, used by their family name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/drawing/Font.h"
#include "engine/platform/record/FrameRecorder.h"
#include "engine/platform/resources/ResourceRegistration.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/InkBounds.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TestSounds.h"

namespace {

using testing_support::OffscreenEngine;

// The fixture registers the font under this id. The next id up serves for a resource that holds no
// font.
constexpr int kFontResource = 50;

String Text(const std::filesystem::path& path) { return String(path.string().c_str()); }

// Offers one renamed monospaced font both as a file on disk and as a registered resource, so
// either way of adding it can be tested against a family name that is unknown at first.
class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::MakeTestFolder("fonts");
        font = folder / "renamed-mono.ttf";
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(testing_support::MakeRenamedMonoFont(font));
        std::ifstream in(font, std::ios::binary);
        // The stream buffer iterators hand over each byte as it is, without skipping white space
        // as formatted input would.
        for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
            bytes.push_back(static_cast<unsigned char>(*it));
        // data() is taken only after the last push_back, because a growing vector may move its
        // buffer.
        table.push_back({kFontResource, L"FONT", bytes.data(), bytes.size()});
        registration = std::make_unique<platform::ResourceRegistration>(table);
    }
    void TearDown() override {
        engine->SetDefaultFont();
        // With an error code the removal reports trouble there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// How much wider "MMMMMMMM" measures than "iiiiiiii" in the renamed family: 0 for a monospaced
    /// font, far more for the proportional family that stands in for a family the machine lacks.
    double WidthDifference() {
        // The font is made anew on each call, so a measurement after an add uses a Font created
        // after it.
        Font renamed{String(testing_support::kRenamedMonoFamily), 20.0f};
        engine->SetFont(&renamed);
        // Both strings have eight letters, so with equal letter widths the two measurements cancel
        // out.
        const double difference =
            engine->MeasureString(String("MMMMMMMM")).x - engine->MeasureString(String("iiiiiiii")).x;
        // The renamed font ends with this method, so the engine is moved off it first.
        engine->SetDefaultFont();
        return difference;
    }

    // Runs add and returns what it wrote to standard error, while its own result goes out through
    // the reference. Callers set that flag to the opposite of what they expect, so an unchanged
    // value fails.
    std::string Added(const std::function<bool()>& add, bool& result) {
        testing::internal::CaptureStderr();
        result = add();
        return testing::internal::GetCapturedStderr();
    }

    OffscreenEngine screen{400, 120};
    GameEngine* engine = screen.engine;
    std::filesystem::path folder;
    std::filesystem::path font;
    std::vector<unsigned char> bytes;
    std::vector<platform::EmbeddedResource> table;
    // Declared after bytes and table, so it is destroyed before the data it was built from.
    std::unique_ptr<platform::ResourceRegistration> registration;
};

TEST_F(FontFileTest, AFileMakesItsFamilyAvailableByNameAndItDraws) {
    // Without this check the test could pass on a machine that already had the family.
    ASSERT_GT(WidthDifference(), 20) << "the family is unknown before the file is added";
    bool added = false;
    const std::string said = Added([&] { return engine->AddFontFile(Text(font)); }, added);
    EXPECT_TRUE(added);
    EXPECT_EQ(said, "");
    EXPECT_NEAR(WidthDifference(), 0, 0.01);

    // Drawn, eight narrow letters take nearly the width of eight wide ones: 0.6 em (12 pixels) each,
    // against 0.28 em in the family that stood in for it.
    Font renamed{String(testing_support::kRenamedMonoFamily), 20.0f};
    engine->SetFont(&renamed);
    screen.Paint([&] { engine->DrawString(String("iiiiiiii"), 10, 10, -1, -1); });
    const auto ink = testing_support::FindInk(screen.Canvas(), testing_support::DarkerThan(200));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(ink.right + 1 - ink.left, 7 * 12);
    EXPECT_LE(ink.right + 1 - ink.left, 8 * 12);
}

// A frame that draws what the last one drew is not drawn again, but after a font file the same text
// in the same font may look different: that frame is drawn again.
TEST_F(FontFileTest, TextDrawnBeforeAFileIsAddedIsDrawnAgainInItsFace) {
    // This Font is made before the file is added and is used for all three passes, so it must pick
    // up the new face by itself.
    Font renamed{String(testing_support::kRenamedMonoFamily), 20.0f};
    const auto paint = [&] {
        engine->SetFont(&renamed);
        engine->DrawString(String("iiiiiiii"), 10, 10, -1, -1);
    };
    screen.Paint(paint);
    // The second, identical pass must leave no damage. That shows the frame is normally skipped,
    // which gives the later check its meaning.
    screen.Paint(paint);
    ASSERT_TRUE(engine->GetFrameRecorder()->Damage().IsEmpty());
    const int before = testing_support::FindInk(screen.Canvas(), testing_support::DarkerThan(200)).right;
    bool added = false;
    Added([&] { return engine->AddFontFile(Text(font)); }, added);
    ASSERT_TRUE(added);
    screen.Paint(paint);
    EXPECT_FALSE(engine->GetFrameRecorder()->Damage().IsEmpty());
    const auto ink = testing_support::FindInk(screen.Canvas(), testing_support::DarkerThan(200));
    // Eight letters grow from about 45 to about 96 pixels, so the right end moves by some 51; 40
    // leaves room for the letters' blank sides.
    EXPECT_GT(ink.right, before + 40) << "the letters are drawn in the wide face now";
}

TEST_F(FontFileTest, AResourceMakesItsFamilyAvailableByName) {
    ASSERT_GT(WidthDifference(), 20);
    bool added = false;
    const std::string said = Added([&] { return engine->AddFontResource(kFontResource, String("FONT")); }, added);
    EXPECT_TRUE(added);
    EXPECT_EQ(said, "");
    EXPECT_NEAR(WidthDifference(), 0, 0.01);
}

// A folder name anyone could foresee would let a link planted there first send the font elsewhere.
TEST_F(FontFileTest, AResourceIsWrittenToAFolderNoPlantedLinkCanRedirect) {
    // This folder stays empty unless the font is written through the link.
    const std::filesystem::path elsewhere = testing_support::MakeTestFolder("fonts-elsewhere");
    const std::filesystem::path foreseen =
        std::filesystem::temp_directory_path() / ("zumvo-fonts-" + std::to_string(static_cast<long>(getpid())));
    // The fixture's folder may have that very name; the font's bytes are in memory by now.
    std::filesystem::remove_all(foreseen);
    // The link takes the predictable name, made of a fixed prefix and the process id, before the
    // engine writes anything.
    std::filesystem::create_directory_symlink(elsewhere, foreseen);
    bool added = false;
    Added([&] { return engine->AddFontResource(kFontResource, String("FONT")); }, added);
    // Read before the clean-up empties the folder. The checks come after the clean-up, so a
    // failure leaves neither link nor folder behind.
    const bool redirected = !std::filesystem::is_empty(elsewhere);
    // This removes the link itself and not the folder it points to.
    std::filesystem::remove(foreseen);
    std::filesystem::remove_all(elsewhere);
    EXPECT_TRUE(added);
    EXPECT_FALSE(redirected) << "the font went through the planted link";
}

TEST_F(FontFileTest, FilesThatHoldNoUsableFontAreRefusedWithTheirCause) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the engine opens the file.
    std::ofstream(folder / "text.ttf") << "not a font at all\n";
    std::filesystem::create_directory(folder / "folder.ttf");
    const struct {
        std::filesystem::path file;
        const char* cause;
    } cases[] = {
        {folder / "missing.ttf", "no such file"},
        {folder / "folder.ttf", "cannot be read"},
        {folder / "text.ttf", "holds no font"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.file.string());
        // Starts as true, so that only a real refusal turns it to false.
        bool added = true;
        const std::string said = Added([&] { return engine->AddFontFile(Text(entry.file)); }, added);
        EXPECT_FALSE(added);
        // A message has to name the call, the file and the cause, so each is looked for separately
        // and the wording between them stays free.
        EXPECT_NE(said.find("AddFontFile"), std::string::npos) << said;
        EXPECT_NE(said.find(entry.file.filename().string()), std::string::npos) << said;
        EXPECT_NE(said.find(entry.cause), std::string::npos) << said;
        EXPECT_EQ(said.back(), '\n');
    }
    EXPECT_GT(WidthDifference(), 20) << "nothing was added";
}

TEST_F(FontFileTest, ResourcesThatAreMissingOrHoldNoFontAreRefused) {
    static const unsigned char text[] = {'a', 'b', 'c'};
    // Three letters under the right type, so the lookup succeeds and only the content can be
    // refused.
    const std::vector<platform::EmbeddedResource> more = {{kFontResource + 1, L"FONT", text, sizeof(text)}};
    // Adds a second table beside the fixture's for the length of this test.
    const platform::ResourceRegistration extra(more);
    // The first entry has an id that exists, but under FONT and not IMAGE: id and type must both
    // match. The last one is found and then refused for its bytes.
    const struct {
        int id;
        const char* type;
        const char* cause;
    } cases[] = {
        {kFontResource, "IMAGE", "no such resource"},
        {999, "FONT", "no such resource"},
        {kFontResource + 1, "FONT", "holds no font"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.id);
        bool added = true;
        const std::string said = Added([&] { return engine->AddFontResource(entry.id, String(entry.type)); }, added);
        EXPECT_FALSE(added);
        EXPECT_NE(said.find("AddFontResource"), std::string::npos) << said;
        EXPECT_NE(said.find(entry.cause), std::string::npos) << said;
    }
    EXPECT_GT(WidthDifference(), 20);
}

// Heavy frames are drawn in bands, each band with a font map of its own: a file added after banded text
// reaches every band, so the next frame shows the file's face as a frame drawn on one thread does.
std::vector<std::uint32_t> HeavyFrameWithRenamedText(const char* threads, const std::filesystem::path& addFirst) {
    // Set before the engine is created and cleared only after the block below has destroyed it.
    setenv("ZUMVO_THREADS", threads, 1);
    std::vector<std::uint32_t> pixels;
    {
        OffscreenEngine screen{400, 200};
        GameEngine* engine = screen.engine;
        Font renamed{String(testing_support::kRenamedMonoFamily), 20.0f};
        const auto paint = [&] {
            engine->FillWindow(250, 250, 250);
            // Thousands of small rectangles make the frame heavy. They start in rows 150 to 199,
            // away from the text: the last one, i = 2099, starts at x = 99, y = 199.
            for (int i = 0; i < 2100; ++i) {
                engine->SetColor(COLOR(static_cast<unsigned char>(i % 200), 120, 200, 255));
                engine->FillRect(i % 400, 150 + i % 50, i % 400 + 2, 152 + i % 50);
            }
            engine->SetColor(COLOR(0, 0, 0, 255));
            engine->SetFont(&renamed);
            engine->DrawString(String("iiiiiiii"), 10, 10, -1, -1);
            engine->DrawString(String("iiiiiiii"), 10, 110, -1, -1);
            engine->SetDefaultFont();
        };
        screen.Paint(paint);
        // An empty path skips the add, but both passes still run, so the two kinds of call draw
        // alike.
        if (!addFirst.empty()) {
            testing::internal::CaptureStderr();
            EXPECT_TRUE(engine->AddFontFile(Text(addFirst)));
            // Ends the capture and drops the text; only the result of the add matters here.
            testing::internal::GetCapturedStderr();
        }
        screen.Paint(paint);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x) pixels.push_back(screen.Pixel(x, y));
    }
    unsetenv("ZUMVO_THREADS");
    return pixels;
}

TEST(FontFileBands, AFileAddedAfterBandedTextReachesEveryBand) {
    const std::filesystem::path folder = testing_support::MakeTestFolder("band-fonts");
    const std::filesystem::path font = folder / "renamed-mono.ttf";
    ASSERT_TRUE(testing_support::MakeRenamedMonoFont(font));
    const auto banded = HeavyFrameWithRenamedText("4", font);
    // No file is given here: the family added by the call above is expected to be still available
    // to this new engine. The two calls therefore cannot be swapped.
    const auto oneThread = HeavyFrameWithRenamedText("1", {});
    ASSERT_EQ(banded.size(), oneThread.size());
    std::size_t differing = 0;
    // Counting keeps a failure readable, where comparing the vectors directly could print long
    // lists out of 80000 pixels.
    for (std::size_t i = 0; i < banded.size(); ++i) differing += banded[i] != oneThread[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "pixels of the banded frame that differ from one thread's";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
