// The canvas's shortcuts draw exactly what Cairo draws: random scenes drawn with them and with
// every primitive through Cairo are compared pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/PixelBlend.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {

using platform::Canvas;
using platform::ImagePixels;
using platform::InterpolationMode;
using platform::SolidBrush;

// A picture with every kind of pixel: transparent, opaque, partly transparent, and (as a picture made
// by hand may hold) colour brighter than its alpha.
struct Picture {
    int width;
    int height;
    // The stride may exceed 4 * width: a width of 5 with 2 pixels of padding gives 28 bytes, so
    // row y starts at pixels[7 * y]. The padding gets random pixels too, so a draw that stepped by
    // width would show wrong ones.
    int stride; // bytes, possibly with padding
    std::vector<std::uint32_t> pixels;

    // The view points into the vector, so the picture must outlive the draw and must not be
    // resized meanwhile.
    ImagePixels View() const { return {pixels.data(), width, height, stride}; }
};

// Both numbers are taken before the kind is looked at, so a pixel uses up two numbers whatever its
// kind, and the pixels after it do not shift.
std::uint32_t RandomPixel(std::mt19937& random) {
    const std::uint32_t kind = random() % 5;
    const std::uint32_t value = random();
    if (kind == 0) return 0;
    if (kind == 1) return value | 0xFF000000u;
    if (kind == 2) return value; // any bytes at all
    // The remaining two kinds in five cap the colours at alpha, as Cairo's premultiplied format
    // expects: 0x40FF2010 has alpha 0x40 and becomes 0x40402010.
    const std::uint32_t alpha = value >> 24;
    const auto channel = [&](int shift) { return std::min<std::uint32_t>((value >> shift) & 0xFF, alpha); };
    return alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

Picture RandomPicture(std::mt19937& random) {
    Picture picture;
    picture.width = 1 + static_cast<int>(random() % 40);
    picture.height = 1 + static_cast<int>(random() % 40);
    picture.stride = 4 * (picture.width + static_cast<int>(random() % 3));
    picture.pixels.resize(static_cast<std::size_t>(picture.stride / 4 * picture.height));
    for (std::uint32_t& pixel : picture.pixels) pixel = RandomPixel(random);
    return picture;
}

// One draw of a picture with the canvas state before it.
struct ImageDraw {
    platform::Matrix3x2F transform;
    float left, top, srcLeft, srcTop, srcRight, srcBottom, opacity;
    InterpolationMode mode;
};

// Whole values run from -range / 2 to 2 * range - 1 - range / 2, so range 40 gives -20 to 59. The
// cast to int comes before the subtraction because in unsigned arithmetic a small number minus
// range / 2 would wrap around.
float RandomCoordinate(std::mt19937& random, int range, bool whole) {
    const float value = static_cast<float>(static_cast<int>(random() % (2 * range)) - range / 2);
    return whole ? value : value + static_cast<float>(random() % 256) / 256.0f;
}

ImageDraw RandomImageDraw(std::mt19937& random, const Picture& picture) {
    ImageDraw draw{};
    // One choice serves both the translation and the position, because a fraction in either one
    // can take the picture off the pixel grid.
    const bool whole = random() % 4 != 0;
    draw.transform = {1, 0, 0, 1, 0, 0};
    switch (random() % 5) {
    case 0:
        draw.transform._31 = RandomCoordinate(random, 40, whole);
        draw.transform._32 = RandomCoordinate(random, 40, whole);
        break;
    case 1:
        // Scale with shear: (40, 20) goes to (60 - 5 + 20, 10 + 25 + 10) = (75, 45), so picture
        // pixels no longer match canvas pixels one to one.
        draw.transform = {1.5f, 0.25f, -0.25f, 1.25f, 20, 10};
        break;
    default:
        break;
    }
    draw.left = RandomCoordinate(random, 120, whole);
    draw.top = RandomCoordinate(random, 90, whole);
    // Mostly inside the picture, sometimes beyond its edges.
    const bool inside = random() % 4 != 0;
    const int w = picture.width;
    const int h = picture.height;
    draw.srcLeft = inside ? static_cast<float>(random() % w) : -static_cast<float>(random() % 4);
    draw.srcTop = inside ? static_cast<float>(random() % h) : -static_cast<float>(random() % 4);
    // The part is at least one pixel wide and ends at the picture's edge at the latest: with w =
    // 10 and srcLeft = 7 the remainder is 0 to 2, so srcRight is 8 to 10. As srcLeft stays below
    // w, the divisor is at least 1.
    draw.srcRight = inside ? draw.srcLeft + 1 + static_cast<float>(random() % (w - static_cast<int>(draw.srcLeft)))
                           : static_cast<float>(w + static_cast<int>(random() % 4));
    draw.srcBottom = inside ? draw.srcTop + 1 + static_cast<float>(random() % (h - static_cast<int>(draw.srcTop)))
                            : static_cast<float>(h + static_cast<int>(random() % 4));
    // The values close to 1 lie on both sides of a rounding step: 0.999 * 255 is 254.7, which
    // rounds to 255, while 0.996 * 255 is 253.98, which rounds to 254. 1.5 is out of the usual
    // range on purpose.
    const float opacities[] = {1.0f, 1.0f, 1.0f, 0.999f, 0.996f, 0.5f, 1.5f};
    draw.opacity = opacities[random() % std::size(opacities)];
    draw.mode = random() % 2 ? InterpolationMode::Linear : InterpolationMode::NearestNeighbor;
    return draw;
}

// The target rectangle gets the size of the source part, so scaling can come only from the
// transform. The transform stays set on the canvas after the call.
void Draw(Canvas& canvas, const Picture& picture, const ImageDraw& draw) {
    canvas.SetTransform(draw.transform);
    const float right = draw.left + (draw.srcRight - draw.srcLeft);
    const float bottom = draw.top + (draw.srcBottom - draw.srcTop);
    canvas.DrawImage(picture.View(), draw.left, draw.top, right, bottom, draw.opacity, draw.mode, draw.srcLeft,
                     draw.srcTop, draw.srcRight, draw.srcBottom);
}

// Ends the pass before reading, so a caller that wants to draw another pass begins it again. Pixel
// (x, y) lands at index y * width + x.
std::vector<std::uint32_t> Pixels(Canvas& canvas) {
    canvas.EndDraw();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x) pixels.push_back(canvas.GetPixel(x, y));
    return pixels;
}

// Two canvases that must stay identical: one with the shortcuts, one drawing everything with Cairo.
struct CanvasPair {
    std::unique_ptr<Canvas> fast;
    std::unique_ptr<Canvas> reference;

    explicit CanvasPair(int width = 160, int height = 120)
        : fast(Canvas::Create(width, height)), reference(Canvas::Create(width, height)) {
        // Only the reference is switched over; the other canvas keeps the setting it was created
        // with, so these tests rely on shortcuts being on by default.
        reference->EnableShortcuts(false);
        for (Canvas* canvas : {fast.get(), reference.get()}) {
            canvas->BeginDraw();
            // The background is partly transparent, so the alpha of the result depends on the
            // blending too and is compared along with the colours.
            canvas->Clear({0.9f, 0.6f, 0.3f, 0.8f});
        }
    }
    // The action runs twice, so random numbers must be drawn before the call: taken inside it,
    // they would differ between the two canvases.
    template <typename Action> void Both(Action action) {
        action(*fast);
        action(*reference);
    }
};

TEST(CanvasShortcuts, PicturesDrawTheSamePixelsAsCairoDoes) {
    std::mt19937 random(20261222);
    for (int scene = 0; scene < 40; ++scene) {
        CanvasPair pair;
        std::vector<Picture> pictures;
        for (int i = 0; i < 4; ++i) pictures.push_back(RandomPicture(random));
        for (int i = 0; i < 30; ++i) {
            const Picture& picture = pictures[random() % pictures.size()];
            const ImageDraw draw = RandomImageDraw(random, picture);
            pair.Both([&](Canvas& canvas) { Draw(canvas, picture, draw); });
        }
        // Compares with == inside ASSERT_TRUE, so a failure names the scene instead of listing two
        // vectors of 160 * 120 = 19200 pixels, and later scenes are not run.
        ASSERT_TRUE(Pixels(*pair.fast) == Pixels(*pair.reference)) << "scene " << scene;
    }
}

TEST(CanvasShortcuts, PicturesFarOutsideTheCanvasDrawNothing) {
    std::mt19937 random(3);
    const Picture picture = RandomPicture(random);
    // What a canvas holds after the constructor's clear alone. The temporary pair lives until the
    // end of this statement, and the pixels are returned by value.
    const auto before = Pixels(*CanvasPair().reference);
    // 3e9 is beyond the largest 32-bit int, 2147483647, and 1e20 beyond a 64-bit one, so
    // converting these positions to integers unchecked would be undefined. Floats near 3e9 are 256
    // apart, so far + 1 rounds back to far.
    for (const float far : {3e9f, -3e9f, 1e20f, -1e20f}) {
        CanvasPair pair;
        pair.Both([&](Canvas& canvas) {
            Draw(canvas, picture, {{1, 0, 0, 1, 0, 0}, far, 5, 0, 0, 1, 1, 1, InterpolationMode::Linear});
            Draw(canvas, picture, {{1, 0, 0, 1, 0, 0}, 5, far, 0, 0, 1, 1, 1, InterpolationMode::Linear});
        });
        // Both canvases are held against the untouched background, since comparing them with each
        // other would miss a mark that both of them made.
        EXPECT_TRUE(Pixels(*pair.fast) == before) << far;
        EXPECT_TRUE(Pixels(*pair.reference) == before) << far;
    }
}

TEST(CanvasShortcuts, APictureChangedInPlaceShowsItsNewPixels) {
    Picture picture{8, 8, 32, std::vector<std::uint32_t>(64, 0xFF102030u)};
    for (const bool shortcuts : {true, false}) {
        auto canvas = Canvas::Create(20, 20);
        canvas->EnableShortcuts(shortcuts);
        for (const float left : {2.0f, 2.5f}) { // a shortcut draw and a Cairo draw
            canvas->BeginDraw();
            Draw(*canvas, picture, {{1, 0, 0, 1, 0, 0}, left, 2, 0, 0, 8, 8, 1, InterpolationMode::NearestNeighbor});
            // Address, size and stride stay the same and only the contents change, so an image
            // remembered by its pointer would still show the old colour.
            std::fill(picture.pixels.begin(), picture.pixels.end(), 0xFFA0B0C0u);
            Draw(*canvas, picture, {{1, 0, 0, 1, 0, 0}, left, 2, 0, 0, 8, 8, 1, InterpolationMode::NearestNeighbor});
            canvas->EndDraw();
            EXPECT_EQ(canvas->GetPixel(5, 5), 0xFFA0B0C0u) << "shortcuts " << shortcuts << " left " << left;
            // Puts the first colour back for the next round; otherwise its two draws would look
            // the same and the check could not tell old pixels from new.
            std::fill(picture.pixels.begin(), picture.pixels.end(), 0xFF102030u);
        }
    }
}

// One shape draw: the kind, its box (or centre and radii), the state before it.
struct ShapeDraw {
    int kind; // 0 outline ellipse, 1 filled ellipse, 2 outline rounded rectangle, 3 filled one
    // For ellipses x and y are the centre and the sizes are full diameters; for rounded rectangles
    // they are the top left corner. With x = 100 and sizeX = 30 an ellipse spans 85 to 115, a
    // rectangle 100 to 130.
    float x, y, sizeX, sizeY, radius, strokeWidth;
    platform::ColorF color;
    platform::Matrix3x2F transform;
    platform::AntialiasMode antialias;
};

ShapeDraw RandomShape(std::mt19937& random) {
    ShapeDraw shape{};
    shape.kind = static_cast<int>(random() % 4);
    const bool whole = random() % 3 != 0;
    // Mostly inside the canvas, some across its edges.
    shape.x = 70 + RandomCoordinate(random, 170, whole);
    // On the 320 x 240 canvas of the test, x starts between -15 and 325 and y between -15 and 245,
    // so shapes cross the edges and some lie outside.
    shape.y = 50 + RandomCoordinate(random, 130, whole);
    shape.sizeX = static_cast<float>(random() % 45) + (random() % 4 == 0 ? 0.5f : 0.0f);
    shape.sizeY = static_cast<float>(random() % 45);
    // The radius goes up to 11 while a side can be 0 to 44 pixels long, so some corners are larger
    // than half the side and some shapes have no area.
    shape.radius = static_cast<float>(random() % 12);
    const float widths[] = {1, 1, 1, 2, 2.5f, 0, 7};
    shape.strokeWidth = widths[random() % std::size(widths)];
    const float alphas[] = {1, 1, 0.5f, 90.0f / 255, 0.999f, 0};
    shape.color = {static_cast<float>(random() % 256) / 255, static_cast<float>(random() % 256) / 255,
                   static_cast<float>(random() % 256) / 255, alphas[random() % std::size(alphas)]};
    shape.transform = {1, 0, 0, 1, 0, 0};
    if (random() % 4 == 0)
        shape.transform = {1, 0, 0, 1, RandomCoordinate(random, 30, whole), RandomCoordinate(random, 30, whole)};
    // Replaces the translation above when both are picked. (40, 20) goes to (50 + 10 + 3, 20 + 4)
    // = (63, 24).
    if (random() % 10 == 0) shape.transform = {1.25f, 0, 0.5f, 1, 3, 4};
    shape.antialias = random() % 3 == 0 ? platform::AntialiasMode::PerPrimitive : platform::AntialiasMode::Aliased;
    return shape;
}

void Draw(Canvas& canvas, const ShapeDraw& shape) {
    // Transform and antialiasing are set before each shape, because the canvas keeps them from the
    // shape drawn before.
    canvas.SetTransform(shape.transform);
    canvas.SetAntialiasMode(shape.antialias);
    const SolidBrush brush(shape.color);
    const float right = shape.x + shape.sizeX;
    const float bottom = shape.y + shape.sizeY;
    switch (shape.kind) {
    case 0:
        canvas.DrawEllipse({shape.x, shape.y}, shape.sizeX / 2, shape.sizeY / 2, brush, shape.strokeWidth);
        break;
    case 1:
        canvas.FillEllipse({shape.x, shape.y}, shape.sizeX / 2, shape.sizeY / 2, brush);
        break;
    case 2:
        canvas.DrawRoundedRectangle(shape.x, shape.y, right, bottom, shape.radius, shape.radius, brush,
                                    shape.strokeWidth);
        break;
    default:
        canvas.FillRoundedRectangle(shape.x, shape.y, right, bottom, shape.radius, shape.radius, brush);
        break;
    }
}

// Shapes drawn again are kept and drawn from what was kept: each shape comes back moved by whole and
// by part pixels, in other colours, over what was drawn before, across passes.
TEST(CanvasShortcuts, ShapesDrawnAgainDrawTheSamePixelsAsCairoDoes) {
    std::mt19937 random(1222);
    for (int scene = 0; scene < 30; ++scene) {
        CanvasPair pair(320, 240);
        std::vector<ShapeDraw> shapes;
        for (int i = 0; i < 12; ++i) shapes.push_back(RandomShape(random));
        for (int pass = 0; pass < 3; ++pass) {
            // Begins a pass without clearing, so the second and third passes draw over what the
            // earlier ones left. It is needed because Pixels ends the pass.
            pair.Both([](Canvas& canvas) { canvas.BeginDraw(); });
            for (int i = 0; i < 60; ++i) {
                // A copy, so moves and colours do not add up from draw to draw: the twelve
                // originals stay fixed and keep coming back, about five times each in a pass of
                // 60.
                ShapeDraw shape = shapes[random() % shapes.size()];
                if (random() % 2 != 0) {
                    shape.x += static_cast<float>(static_cast<int>(random() % 60) - 30);
                    shape.y += static_cast<float>(static_cast<int>(random() % 60) - 30);
                }
                if (random() % 4 == 0) shape.x += 0.25f;
                // Changes the colour but not the outline, so a kept shape that carried its old
                // colour along would show up here.
                if (random() % 3 == 0) shape.color.red = static_cast<float>(random() % 256) / 255;
                pair.Both([&](Canvas& canvas) { Draw(canvas, shape); });
            }
            ASSERT_TRUE(Pixels(*pair.fast) == Pixels(*pair.reference)) << "scene " << scene << " pass " << pass;
        }
    }
}

// Clears wait for what draws or reads next: random runs of clears, shapes, text (which draws through
// the Cairo context itself) and reads, with the shortcuts switched on and off on the way.
TEST(CanvasShortcuts, ClearsGiveTheSamePixelsWhateverFollowsThem) {
    const auto factory = platform::TextFactory::Create();
    ASSERT_NE(factory, nullptr);
    const auto renderer = factory->CreateRenderer();
    const auto format = factory->CreateTextFormat(L"DejaVu Sans", 14);
    std::mt19937 random(99);
    for (int scene = 0; scene < 20; ++scene) {
        CanvasPair pair;
        for (int step = 0; step < 25; ++step) {
            const platform::ColorF color{static_cast<float>(random() % 256) / 255, 0.5f,
                                         static_cast<float>(random() % 256) / 255, random() % 2 ? 1.0f : 0.6f};
            const float x = static_cast<float>(random() % 140);
            const float y = static_cast<float>(random() % 100);
            // Clear has two of the six cases, so clears often follow one another directly, with
            // opaque and with partly transparent colours.
            switch (random() % 6) {
            case 0:
            case 1:
                pair.Both([&](Canvas& canvas) { canvas.Clear(color); });
                break;
            case 2:
                pair.Both([&](Canvas& canvas) { canvas.FillRectangle(x, y, x + 20, y + 15, SolidBrush(color)); });
                break;
            case 3:
                pair.Both([&](Canvas& canvas) {
                    renderer->DrawText(canvas, L"Text", *format, x, y, x + 60, y + 20, SolidBrush(color));
                });
                break;
            case 4:
                // Switches the fast canvas alone, possibly with a clear still waiting; the
                // reference stays on Cairo throughout the scene.
                pair.fast->EnableShortcuts(random() % 2 != 0);
                break;
            default:
                // Reads in the middle of the pass, without EndDraw, so a waiting clear must
                // already be visible to GetPixel.
                ASSERT_EQ(pair.fast->GetPixel(static_cast<int>(x), static_cast<int>(y)),
                          pair.reference->GetPixel(static_cast<int>(x), static_cast<int>(y)))
                    << "scene " << scene << " step " << step;
                break;
            }
        }
        ASSERT_TRUE(Pixels(*pair.fast) == Pixels(*pair.reference)) << "scene " << scene;
    }
}

// Each form of the blend against the rule it states, channel by channel, for every length the vector
// forms split differently.
class PixelBlend : public ::testing::TestWithParam<platform::BlendForm> {};

TEST_P(PixelBlend, OverIsSourcePlusRoundedDestinationTimesInverseAlphaSaturated) {
    if (!platform::CanBlendWith(GetParam())) GTEST_SKIP() << "this processor lacks the form";
    std::mt19937 random(7);
    // Lengths 0 to 39 include the empty run and each remainder after groups of four and of eight,
    // with several full groups before it.
    for (int count = 0; count < 40; ++count) {
        std::vector<std::uint32_t> source(static_cast<std::size_t>(count));
        std::vector<std::uint32_t> destination(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            source[i] = RandomPixel(random);
            destination[i] = random();
        }
        // The blend writes over its destination, so it gets a copy and the original values stay
        // available for the expected result.
        std::vector<std::uint32_t> blended = destination;
        platform::BlendOverWith(GetParam(), source.data(), blended.data(), count);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t inverse = 255 - (source[i] >> 24);
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t d = (destination[i] >> shift) & 0xFF;
                const std::uint32_t s = (source[i] >> shift) & 0xFF;
                // With d = 200 and inverse = 127 the product is 25400, and (50800 + 255) / 510
                // gives 100, the nearest to 99.6. An exact half cannot occur because 255 is odd.
                const std::uint32_t product = (d * inverse * 2 + 255) / 510; // d * inverse / 255, to nearest
                // The cap matters for sources brighter than their alpha: s = 250 plus a product of
                // 100 must give 255 and not carry into the next channel.
                EXPECT_EQ((blended[i] >> shift) & 0xFF, std::min<std::uint32_t>(255, s + product))
                    << "count " << count << " pixel " << i << " channel " << shift / 8;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PixelBlend,
                         ::testing::Values(platform::BlendForm::OnePixel, platform::BlendForm::FourPixels,
                                           platform::BlendForm::EightPixels));

} // namespace
