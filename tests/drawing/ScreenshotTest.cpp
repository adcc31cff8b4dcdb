// Screenshots against the canvas they were taken from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/events/Button.h"
#include "engine/platform/images/ImageDecoder.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/TestSounds.h"

namespace {

using testing_support::OffscreenEngine;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Gives each test a painted window and a folder of its own for the files. PaintPicture has to run
// before Save, since a screenshot needs a presented picture.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testing_support::MakeTestFolder("screenshots"); }
    void TearDown() override {
        // The error_code overload does not throw, so a failed clean-up cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void PaintPicture() {
        screen.Paint([&] {
            // This background is 0xFF1E3C5A as a pixel, the value the first test compares with.
            engine->FillWindow(30, 60, 90);
            engine->SetColor(COLOR(250, 200, 0, 255));
            // Covers x 10 to 70 and y 20 to 60, which leaves the area of the button below it free.
            engine->FillEllipse(40, 40, 30, 20);
            engine->SetColor(COLOR(0, 0, 0, 255));
            engine->DrawString(String("shot"), 90, 10, -1, -1);
        });
    }
    /// Saves under `name` in the folder; the result and what went to standard error.
    std::pair<bool, std::string> Save(const std::string& name) const {
        // GoogleTest allows one capture of standard error at a time, so calls of Save must not
        // overlap. The capture ends in the return line, after the save has written its messages.
        testing::internal::CaptureStderr();
        const bool saved = engine->SaveScreenshot(String((folder / name).string().c_str()));
        return {saved, testing::internal::GetCapturedStderr()};
    }

    // Declared before engine, which is initialised from it.
    OffscreenEngine screen{kWidth, kHeight};
    GameEngine* engine = screen.engine;
    std::filesystem::path folder;
};

TEST_F(ScreenshotTest, TheFileHoldsThePresentedPictureControlsIncluded) {
    Button button(String("OK"));
    button.SetBounds(20, 70, 80, 30);
    // Shown before the painting, so that the pass draws the button into the picture that is then
    // saved.
    button.Show();
    PaintPicture();
    const auto [saved, said] = Save("shot.png");
    ASSERT_TRUE(saved) << said;
    EXPECT_EQ(said, "");
    // Decoding the file again checks what was really written, not just the returned flag.
    const auto image = platform::DecodeImageFile((folder / "shot.png").wstring());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetWidth(), kWidth);
    ASSERT_EQ(image->GetHeight(), kHeight);
    // Counting the mismatches gives one failure with a total instead of up to 160 * 120 = 19200
    // separate ones.
    int differences = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differences += image->GetPixel(x, y) != screen.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differences, 0);
    // The button is in it: its face is neither the background nor the ellipse.
    EXPECT_NE(image->GetPixel(60, 85), 0xFF1E3C5Au);
    // A corner that neither the ellipse, the text nor the button reaches, so the plain background
    // must show.
    EXPECT_EQ(image->GetPixel(5, 110), 0xFF1E3C5Au);
}

TEST_F(ScreenshotTest, RefusedWithItsCauseWhenThereIsNoPictureOrNoFile) {
    // Nothing has been painted yet, so there is no picture to save. The binding is not const
    // because std::tie assigns to it again below.
    auto [saved, said] = Save("early.png");
    EXPECT_FALSE(saved);
    EXPECT_NE(said.find("no picture"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(folder / "early.png"));

    PaintPicture();
    // Now a picture exists, so the refusal can only come from the folder that is not there. The
    // message must name the call, the path and the cause.
    std::tie(saved, said) = Save("missing-folder/shot.png");
    EXPECT_FALSE(saved);
    EXPECT_NE(said.find("SaveScreenshot"), std::string::npos) << said;
    EXPECT_NE(said.find("missing-folder/shot.png"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot be written"), std::string::npos) << said;
    EXPECT_EQ(said.back(), '\n');
}

// A FIFO is never opened to write into (without a reader that blocked for good), nor is a directory.
TEST_F(ScreenshotTest, RefusedAtOnceForAFifoOrADirectory) {
    PaintPicture();
    ASSERT_EQ(mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    // A directory whose name ends in .png, so the extension gives no reason for the refusal.
    std::filesystem::create_directories(folder / "dir.png");
    for (const std::string name : {"fifo.png", "dir.png"}) {
        const auto [saved, said] = Save(name);
        EXPECT_FALSE(saved) << name;
        EXPECT_NE(said.find("SaveScreenshot"), std::string::npos) << said;
        EXPECT_NE(said.find(name), std::string::npos) << said;
    }
    // The refusal must leave the FIFO in place, neither deleted nor replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo.png"));
    const auto [saved, said] = Save("fifo.png");
    EXPECT_NE(
        said.find("[zumvo] " + (folder / "fifo.png").string() + ": not a regular file (a FIFO), so not written\n"),
        std::string::npos)
        << said;
}

TEST_F(ScreenshotTest, RefusedInsideGamePaintAndFromAnotherThread) {
    // With a picture already presented, the refusals below come from where Save is called and not
    // from a missing picture.
    PaintPicture();
    std::pair<bool, std::string> inside;
    screen.Paint([&] { inside = Save("inside.png"); });
    EXPECT_FALSE(inside.first);
    EXPECT_NE(inside.second.find("GamePaint"), std::string::npos) << inside.second;

    std::pair<bool, std::string> elsewhere;
    // The join comes before the result is read, so the two threads never touch it at the same
    // time.
    std::thread([&] { elsewhere = Save("thread.png"); }).join();
    EXPECT_FALSE(elsewhere.first);
    EXPECT_NE(elsewhere.second.find("main thread"), std::string::npos) << elsewhere.second;
    EXPECT_FALSE(std::filesystem::exists(folder / "inside.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "thread.png"));
    // The main thread, outside the pass, still can.
    EXPECT_TRUE(Save("after.png").first);
}

} // namespace
