// Whole frames drawn through the engine's calls give the same pixels whether the canvas takes its
// shortcuts or draws everything with Cairo: random frames of pictures, shapes and text, moving,
// under transforms, with and without antialiasing, each drawn both ways and compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/drawing/Font.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/SolidBrush.h"
#include "tests/drawing/OffscreenEngine.h"

namespace {

using testing_support::OffscreenEngine;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A 24 x 24 ball with a soft, half-transparent rim on transparency.
std::string MakeSprite() {
    const std::string path = ::testing::TempDir() + "drawing-shortcuts-sprite.png";
    auto canvas = platform::Canvas::Create(24, 24);
    canvas->BeginDraw();
    canvas->Clear({0, 0, 0, 0});
    canvas->SetAntialiasMode(platform::AntialiasMode::PerPrimitive);
    canvas->FillEllipse({12, 12}, 11.5f, 11.5f, platform::SolidBrush({0.8f, 0.3f, 0.1f, 1}));
    canvas->FillEllipse({9, 8}, 4, 3, platform::SolidBrush({1, 1, 1, 0.5f}));
    canvas->EndDraw();
    EXPECT_TRUE(canvas->WritePng(path));
    return path;
}

// One item of a frame; the frame moves every item a little each time.
struct Item {
    int kind; // 0 sprite, 1 outline ellipse, 2 filled rounded rectangle, 3 label
    double x, y, vx, vy;
    int sizeX, sizeY;
    COLOR color;
    bool fractional; // drawn at its exact position rather than a whole pixel
};

// Every frame drawn whole, so that each pass really draws (a frame like the last could be left as it
// is), for as long as the fixture lives.
struct WholeFrames {
    WholeFrames() { setenv("ZUMVO_FULL_REDRAW", "1", 1); }
    ~WholeFrames() { unsetenv("ZUMVO_FULL_REDRAW"); }
};

class DrawingShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        sprite = std::make_unique<Bitmap>(String(MakeSprite().c_str()));
        ASSERT_TRUE(sprite->IsLoaded());
        font = std::make_unique<Font>(String("DejaVu Sans"), 14.0f);
        font->CenterHorizontally();
        std::mt19937 random(4);
        for (int i = 0; i < 120; ++i) {
            Item item{};
            item.kind = static_cast<int>(random() % 4);
            item.x = static_cast<double>(random() % (kWidth + 40)) - 20;
            item.y = static_cast<double>(random() % (kHeight + 40)) - 20;
            item.vx = static_cast<double>(random() % 7) - 3 + (random() % 2 ? 0.5 : 0);
            item.vy = static_cast<double>(random() % 7) - 3;
            item.sizeX = 4 + static_cast<int>(random() % 40);
            item.sizeY = 4 + static_cast<int>(random() % 40);
            const unsigned char alphas[] = {255, 255, 128, 90};
            item.color = COLOR(static_cast<unsigned char>(random()), static_cast<unsigned char>(random()),
                               static_cast<unsigned char>(random()), alphas[random() % 4]);
            item.fractional = random() % 5 == 0;
            items.push_back(item);
        }
    }

    void PaintFrame(int frame) {
        screen.Paint([&] {
            engine->FillWindow(250, 248, 240);
            engine->EnableAntialiasing(frame % 3 == 2);
            if (frame % 4 == 3) engine->SetWorldMatrix(MATRIX3X2::CreateTranslationMatrix(7, -5));
            if (frame % 5 == 4) engine->SetWorldMatrix(MATRIX3X2::CreateRotationMatrix(0.1));
            for (const Item& item : items) Draw(item);
            engine->SetWorldMatrix(MATRIX3X2::CreateIdentityMatrix());
            engine->SetDefaultFont();
        });
    }

    void Draw(const Item& item) {
        engine->SetColor(item.color);
        const int left = static_cast<int>(item.x);
        const int top = static_cast<int>(item.y);
        switch (item.kind) {
        case 0:
            sprite->SetOpacity(item.color.alpha == 90 ? 0.5 : 1.0);
            if (item.fractional) {
                engine->DrawBitmap(sprite.get(), DOUBLE2(item.x, item.y));
            } else {
                engine->DrawBitmap(sprite.get(), left, top);
            }
            break;
        case 1:
            if (item.fractional) {
                engine->DrawEllipse(item.x, item.y, item.sizeX / 2, item.sizeY / 2, 1.0);
            } else {
                engine->DrawEllipse(left, top, item.sizeX / 2, item.sizeY / 2);
            }
            break;
        case 2:
            engine->FillRoundedRect(left, top, left + item.sizeX, top + item.sizeY, 5, 5);
            break;
        default:
            engine->SetFont(font.get());
            engine->DrawString(String("Label ") + item.sizeX, left, top, left + 90, top + 20);
            break;
        }
    }

    void Move() {
        for (Item& item : items) {
            item.x += item.vx;
            item.y += item.vy;
        }
    }

    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(screen.Pixel(x, y));
        return pixels;
    }

    WholeFrames wholeFrames;
    OffscreenEngine screen{kWidth, kHeight};
    GameEngine* engine = screen.engine;
    std::unique_ptr<Bitmap> sprite;
    std::unique_ptr<Font> font;
    std::vector<Item> items;
};

TEST_F(DrawingShortcuts, EveryFrameMatchesTheSameFrameDrawnWithCairoAlone) {
    platform::Canvas& canvas = *engine->GetRenderTarget();
    for (int frame = 0; frame < 12; ++frame) {
        canvas.EnableShortcuts(true);
        PaintFrame(frame);
        const std::vector<std::uint32_t> withShortcuts = Pixels();
        canvas.EnableShortcuts(false);
        PaintFrame(frame);
        ASSERT_TRUE(withShortcuts == Pixels()) << "frame " << frame;
        Move();
    }
}

} // namespace
