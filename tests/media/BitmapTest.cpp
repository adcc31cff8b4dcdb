/*
 * Checks how Bitmap decodes pictures from files and embedded resources, and how each way of
 * loading fails. The file constructor prints an error and ends the process, the resource
 * constructor shows one message and leaves an unloaded bitmap, and Bitmap::Load returns null with
 * one line on the error stream. Each test starts with a 32 by 32 engine that has device resources;
 * the tests about bitmaps made before the window destroy it early themselves. Pixels are compared
 * as 32-bit values with alpha in the top byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/Canvas.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TestImages.h"
#include "tests/support/TestPng.h"

namespace {

// Resources embedded into this test executable by tests/media/CMakeLists.txt.
constexpr int kQuadResource = 10;       // data/quad.png
constexpr int kTwoFramesResource = 11;  // data/two-frames.gif
constexpr int kNotAnImageResource = 12; // text
constexpr int kEmptyResource = 13;      // no bytes
constexpr int kHugeClaimResource = 14;  // data/claims-40000.png: 66 bytes claiming 40000 x 40000
constexpr int kIconOnlyResource = 20;   // quad.png, but of type ICON
constexpr int kLargeIconResource = 30;  // game/resources/ZumvoIcon.png
constexpr int kSmallIconResource = 31;  // game/resources/ZumvoIconSmall.png

// The stride is in bytes and a pixel takes four, so stride / 4 is the row length in pixels: with a
// stride of 256, pixel (63, 31) is at index 31 * 64 + 63 = 2047. The bitmap must be loaded, as
// GetD2DBitmap gives null otherwise, and the point must lie inside it.
std::uint32_t PixelOf(const Bitmap& bitmap, int x, int y) {
    const platform::ImagePixels* pixels = bitmap.GetD2DBitmap();
    return pixels->pixels[y * (pixels->stride / 4) + x];
}

class BitmapTest : public testing::Test {
protected:
    void SetUp() override {
        engine = GameEngine::Instance();
        engine->SetWidth(32);
        engine->SetHeight(32);
        engine->CreateDeviceResources();
    }
    // The engine is a shared instance, so it is destroyed after each test; otherwise its size and
    // render target would carry over to the next one.
    void TearDown() override { testing_support::DestroyEngine(); }

    GameEngine* engine = nullptr;
    testing_support::TestImageFolder folder;
};

TEST_F(BitmapTest, FileBitmapHasThePictureSizePixelsAndFullOpacity) {
    const Bitmap bitmap(String(folder.Make("wide.png", "-size 64x32 xc:red", "PNG32").c_str()));
    ASSERT_TRUE(bitmap.IsLoaded());
    EXPECT_EQ(bitmap.GetWidth(), 64);
    EXPECT_EQ(bitmap.GetHeight(), 32);
    EXPECT_EQ(bitmap.GetOpacity(), 1.0);
    const platform::ImagePixels* pixels = bitmap.GetD2DBitmap();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 64);
    EXPECT_EQ(pixels->height, 32);
    EXPECT_EQ(pixels->stride, 64 * 4);
    EXPECT_EQ(PixelOf(bitmap, 63, 31), 0xFFFF0000u);
}

TEST_F(BitmapTest, RelativeFileNamesResolveAgainstTheCurrentDirectory) {
    folder.Make("here.png", "-size 3x5 xc:blue", "PNG32");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const Bitmap bitmap(String("here.png"));
    // The folder is restored before any check runs. The size is still right afterwards because the
    // constructor has already decoded the file.
    std::filesystem::current_path(previous);
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 5);
}

TEST_F(BitmapTest, OpacityIsStoredUnchanged) {
    Bitmap bitmap(kQuadResource);
    // Values outside 0 to 1, such as -1.5 and 3.0, are kept rather than clamped, so exact
    // comparison holds for each.
    for (const double value : {0.25, 0.0, -1.5, 3.0, 1.0}) {
        bitmap.SetOpacity(value);
        EXPECT_EQ(bitmap.GetOpacity(), value);
    }
}

// Drawing tells pictures apart by their stamp: each bitmap has an identity of its own, and every
// change of what would be drawn gives a new version.
TEST_F(BitmapTest, EachBitmapHasItsOwnIdentityAndOpacityChangesItsVersion) {
    Bitmap first(kQuadResource);
    const Bitmap second(kQuadResource);
    ASSERT_TRUE(first.IsLoaded() && second.IsLoaded());
    // Taken as a copy, because SetOpacity gives the bitmap a new version and the old one is needed
    // for the comparison.
    const platform::ContentStamp initial = first.GetD2DBitmap()->stamp;
    EXPECT_TRUE(initial.IsKnown());
    EXPECT_NE(initial.identity, second.GetD2DBitmap()->stamp.identity);
    first.SetOpacity(0.5);
    EXPECT_EQ(first.GetD2DBitmap()->stamp.identity, initial.identity);
    EXPECT_NE(first.GetD2DBitmap()->stamp.version, initial.version);
    // The second bitmap still has version 0, so a change to one bitmap does not touch the version
    // of another.
    EXPECT_EQ(second.GetD2DBitmap()->stamp.version, 0u);
}

TEST_F(BitmapTest, ResourceBitmapDecodesTheEmbeddedPicture) {
    testing_support::MessageCapture capture;
    const Bitmap bitmap(kQuadResource);
    ASSERT_TRUE(bitmap.IsLoaded());
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.GetHeight(), 2);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(bitmap, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(bitmap, 0, 1), 0xFF0000FFu);
    // The transparent pixel has zero in its colour bytes as well, as premultiplied alpha requires.
    EXPECT_EQ(PixelOf(bitmap, 1, 1), 0x00000000u);
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(BitmapTest, ResourceAnimationGivesItsFirstFrame) {
    const Bitmap bitmap(kTwoFramesResource);
    ASSERT_TRUE(bitmap.IsLoaded());
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(PixelOf(bitmap, 1, 0), 0xFFFFFF00u);
}

TEST_F(BitmapTest, GameIconsDecodeAtTheirSizes) {
    const Bitmap large(kLargeIconResource);
    const Bitmap small(kSmallIconResource);
    EXPECT_EQ(large.GetWidth(), 64);
    EXPECT_EQ(large.GetHeight(), 64);
    EXPECT_EQ(small.GetWidth(), 16);
    EXPECT_EQ(small.GetHeight(), 16);
}

TEST_F(BitmapTest, FailedResourceShowsTheIdAndLeavesAnUnloadedBitmap) {
    // The ids cover different causes: 77 is not in the program, 12 is text, 13 has no bytes, 20
    // holds a real picture but under type ICON, and -5 is negative.
    const int cases[] = {77, kNotAnImageResource, kEmptyResource, kIconOnlyResource, -5};
    for (const int id : cases) {
        // A new capture for each id keeps the expected count at one message per failure.
        testing_support::MessageCapture capture;
        auto bitmap = std::make_unique<Bitmap>(id);
        const auto messages = capture.Messages();
        ASSERT_EQ(messages.size(), 1u) << id;
        EXPECT_EQ(messages[0].text, L"RESOURCE IMAGE LOADING ERROR File. ID: " + std::to_wstring(id));
        EXPECT_EQ(messages[0].caption, L"No Title");
        EXPECT_FALSE(bitmap->IsLoaded());
        EXPECT_EQ(bitmap->GetWidth(), 0);
        EXPECT_EQ(bitmap->GetHeight(), 0);
        EXPECT_EQ(bitmap->GetD2DBitmap(), nullptr);
        EXPECT_EQ(bitmap->GetOpacity(), 1.0);
        bitmap.reset(); // destroying an unloaded bitmap is safe
    }
}

TEST_F(BitmapTest, MissingFileShowsTheNameAndEndsWithMinusOne) {
    // The exit status keeps only the low eight bits of -1, which gives 255. The last argument is a
    // regular expression matched against the child's error output, hence the escaped dot.
    EXPECT_EXIT(Bitmap(String("no such folder/missing picture.png")), testing::ExitedWithCode(255),
                "IMAGE LOADING ERROR File no such folder/missing picture\\.png");
}

TEST_F(BitmapTest, UndecodableFileTakesTheSamePath) {
    const std::filesystem::path text = folder.Path() / "text.png";
    std::ofstream(text) << "not a picture";
    EXPECT_EXIT(Bitmap(String(text.c_str())), testing::ExitedWithCode(255), "IMAGE LOADING ERROR File .*text\\.png");
}

// One test below uses this text as part of a regular expression, so it must stay free of special
// characters. 40000 x 40000 is 1600000000 pixels, past both limits.
constexpr const char* kRefusedLine =
    "Image of 40000 x 40000 pixels refused: the most is 16384 on a side and 67108864 pixels in all";

TEST_F(BitmapTest, OversizedFileTakesTheSamePathWithItsSize) {
    const std::filesystem::path path = folder.Path() / "huge.png";
    // Only the header claims the size and the file itself is small, so the refusal comes from the
    // claimed numbers and not from the amount of data.
    const auto bytes = testing_support::ClaimingPng(40000, 40000);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The refusal must be printed first; the group in the middle lets other lines stand between it
    // and the error that names the file.
    EXPECT_EXIT(Bitmap(String(path.c_str())), testing::ExitedWithCode(255),
                std::string(kRefusedLine) + "\n(.|\n)*IMAGE LOADING ERROR File .*huge\\.png");
}

TEST_F(BitmapTest, OversizedResourceTakesTheResourcePathWithItsSize) {
    testing_support::MessageCapture capture;
    // The refusal goes to the error stream while the load error goes to the message, so both are
    // captured.
    testing::internal::CaptureStderr();
    const Bitmap bitmap(kHugeClaimResource);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(kRefusedLine), std::string::npos) << errors;
    EXPECT_FALSE(bitmap.IsLoaded());
    const auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"RESOURCE IMAGE LOADING ERROR File. ID: " + std::to_wstring(kHugeClaimResource));
}

// A bitmap made before the window (a member of the game class) decodes at once and knows its size.
TEST_F(BitmapTest, WithoutARenderTargetBitmapsDecodeAtOnce) {
    // Undoes SetUp, whose engine already has device resources. TearDown later destroys the new
    // instance made here.
    testing_support::DestroyEngine();
    engine = GameEngine::Instance(); // no device resources
    testing_support::MessageCapture capture;
    const Bitmap resource(kQuadResource);
    EXPECT_TRUE(resource.IsLoaded());
    EXPECT_GT(resource.GetWidth(), 0);
    const Bitmap file(String(folder.Make("ok.png", "-size 3x2 xc:red", "PNG32").c_str()));
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.GetWidth(), 3);
    EXPECT_EQ(file.GetHeight(), 2);
    EXPECT_EQ(capture.Count(), 0u);
}

// Made before the engine exists at all, drawn in the first paint pass once the render target is there.
TEST_F(BitmapTest, AMemberBitmapMadeBeforeTheWindowDrawsInTheFirstFrame) {
    testing_support::DestroyEngine();
    struct Game {
        explicit Game(const std::string& file) : sprite(String(file.c_str())) {}
        Bitmap sprite;
    };
    const auto game = std::make_unique<Game>(folder.Make("sprite.png", "-size 20x10 gradient:red-blue", "PNG32"));
    ASSERT_TRUE(game->sprite.IsLoaded());
    const int width = game->sprite.GetWidth();
    const int height = game->sprite.GetHeight();
    // With a width of 0 the inner loop below would compare nothing and the test would pass without
    // a check.
    ASSERT_GT(width, 0);
    // The target is as large as the sprite, so the picture's pixel (x, y) lands on the target's
    // (x, y) and the two can be compared directly.
    testing_support::OffscreenEngine offscreen(width, height);
    bool drawn = false;
    offscreen.Paint([&] { drawn = offscreen.engine->DrawBitmap(&game->sprite); });
    EXPECT_TRUE(drawn);
    // Samples every third pixel: for 20 x 10 that is 7 columns and 4 rows, 28 points in all.
    for (int y = 0; y < height; y += 3) {
        for (int x = 0; x < width; x += 3) {
            const std::uint32_t source = PixelOf(game->sprite, x, y);
            // Opaque picture pixels land unchanged on the white target.
            if ((source >> 24) == 0xFF) {
                EXPECT_EQ(offscreen.Pixel(x, y), source) << x << ", " << y;
            }
        }
    }
}

// makeFile prepares the file, if the case has one, and returns the name to load; cause is text
// that the printed line must contain.
struct SoftCase {
    const char* name;
    std::function<std::string(testing_support::TestImageFolder&)> makeFile;
    const char* cause;
};

// Load tries a file and goes on: null, one line naming the file and the cause, no box, no exit.
TEST_F(BitmapTest, LoadGivesNullAndOneLineForAMissingOrBrokenFile) {
    const SoftCase cases[] = {
        {"missing", [](auto&) { return std::string("no such folder/ball.png"); }, "no such file"},
        {"broken",
         [](auto& images) {
             const std::filesystem::path path = images.Path() / "broken.png";
             std::ofstream(path) << "not a picture at all";
             return path.string();
         },
         "not a picture"},
        {"empty name", [](auto&) { return std::string(); }, "is no file name"},
    };
    for (const SoftCase& c : cases) {
        // The file is made before the capture starts, so output from making it cannot count as a
        // line printed by Load.
        const std::string name = c.makeFile(folder);
        testing_support::MessageCapture capture;
        testing::internal::CaptureStderr();
        const std::unique_ptr<Bitmap> bitmap = Bitmap::Load(String(name.c_str()));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bitmap, nullptr) << c.name;
        EXPECT_EQ(capture.Count(), 0u) << c.name;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.name << ": " << errors;
        // The name must be followed by a colon. For the empty name the search text is empty and
        // matches at once, so that case rests on the cause check below.
        EXPECT_NE(errors.find(name + (name.empty() ? "" : ":")), std::string::npos) << c.name << ": " << errors;
        EXPECT_NE(errors.find(c.cause), std::string::npos) << c.name << ": " << errors;
    }
    // A good file loads as the constructor loads it.
    const std::unique_ptr<Bitmap> good =
        Bitmap::Load(String(folder.Make("good.png", "-size 5x4 xc:blue", "PNG32").c_str()));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetWidth(), 5);
    EXPECT_EQ(good->GetHeight(), 4);
    EXPECT_EQ(PixelOf(*good, 4, 3), 0xFF0000FFu);
}

TEST_F(BitmapTest, LoadOfAResourceGivesNullAndOneLineWhenItIsMissingOrNoImage) {
    // Resource 12 exists and has bytes, so it fails only in decoding, with the same cause as a
    // broken file. The other two have nothing to decode.
    const std::pair<int, const char*> cases[] = {
        {77, "resource 77 not loaded: the program has no IMAGE resource 77"},
        {kEmptyResource, "resource 13 not loaded: the IMAGE resource 13 is empty"},
        {kNotAnImageResource, "not a picture"}};
    for (const auto& [id, cause] : cases) {
        testing_support::MessageCapture capture;
        testing::internal::CaptureStderr();
        const std::unique_ptr<Bitmap> bitmap = Bitmap::Load(id);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bitmap, nullptr) << id;
        // The constructor shows a message for these same ids; Load must leave that to its caller.
        EXPECT_EQ(capture.Count(), 0u) << id;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << id << ": " << errors;
        EXPECT_NE(errors.find(cause), std::string::npos) << errors;
    }
    const std::unique_ptr<Bitmap> quad = Bitmap::Load(kQuadResource);
    ASSERT_NE(quad, nullptr);
    EXPECT_TRUE(quad->IsLoaded());
}

// The canvas draws the bitmap's pixels as they are: a half-transparent red over white is half red.
TEST_F(BitmapTest, PixelsBlendOnTheRenderTargetAsPremultiplied) {
    const Bitmap bitmap(String(folder.Make("half.png", "-size 4x4 'xc:rgba(255,0,0,0.5)'", "PNG32").c_str()));
    platform::Canvas* canvas = engine->GetRenderTarget();
    canvas->BeginDraw();
    canvas->Clear({1.0f, 1.0f, 1.0f, 1.0f});
    canvas->DrawImage(*bitmap.GetD2DBitmap(), 0, 0, 4, 4, 1.0f, platform::InterpolationMode::NearestNeighbor, 0, 0, 4,
                      4);
    ASSERT_TRUE(canvas->EndDraw());
    // Red stays at 255, half from the picture and half from the white below. Green and blue keep
    // only the white's half, 255 * 0.5 = 127.5, so 7F; the tolerance of 1 covers rounding either
    // way.
    EXPECT_TRUE(testing_support::PixelNear(canvas->GetPixel(2, 2), 0xFFFF7F7Fu, 1))
        << std::hex << canvas->GetPixel(2, 2);
    // This point lies outside the 4 x 4 picture, so the cleared white must remain.
    EXPECT_EQ(canvas->GetPixel(5, 5), 0xFFFFFFFFu);
}

} // namespace
