// Pictures drawn turned, scaled, flipped and between pixels by the canvas's own sampler give exactly the
// pixels Cairo gives for the same draws; the draws the sampler cannot match are left to Cairo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/platform/canvas/AffineImageBlit.h"
#include "engine/platform/canvas/Canvas.h"

namespace {

using platform::AffineImageBlit;
using platform::Canvas;
using platform::ImagePixels;
using platform::InterpolationMode;

constexpr int kWidth = 200;
constexpr int kHeight = 160;

// A picture with transparent, opaque and translucent pixels, and some whose colour exceeds their alpha
// (as a picture made by hand may hold).
struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    ImagePixels View() const { return {pixels.data(), width, height, width * 4}; }
};

Picture RandomPicture(std::mt19937& random, int width, int height) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
    for (std::uint32_t& p : picture.pixels) {
        const std::uint32_t kind = random() % 8;
        const std::uint32_t a = kind < 2 ? 0 : kind < 5 ? 255 : random() % 256;
        const auto c = [&] { return static_cast<std::uint32_t>(random() % (a + 1)); };
        p = kind == 7 ? static_cast<std::uint32_t>(random()) : a << 24 | c() << 16 | c() << 8 | c();
    }
    return picture;
}

// One draw as DrawImage and DrawTintedImage get it, and the canvas state before it.
struct Draw {
    platform::Matrix3x2F transform;
    float srcLeft, srcTop, srcRight, srcBottom;
    bool nearest = false;
    bool smooth = false;
    float opacity = 1;
    bool tinted = false;
    bool clipped = false;
};

void Paint(Canvas& canvas, const Picture& picture, const Draw& d) {
    canvas.SetAntialiasMode(d.smooth ? platform::AntialiasMode::PerPrimitive : platform::AntialiasMode::Aliased);
    if (d.clipped) canvas.PushClip(30, 20, 150, 130);
    canvas.SetTransform(d.transform);
    const float w = d.srcRight - d.srcLeft, h = d.srcBottom - d.srcTop;
    const InterpolationMode mode = d.nearest ? InterpolationMode::NearestNeighbor : InterpolationMode::Linear;
    if (d.tinted) {
        canvas.DrawTintedImage(picture.View(), 0, 0, w, h, d.opacity, mode, d.srcLeft, d.srcTop, d.srcRight,
                               d.srcBottom, {1.0f, 0.5f, 0.25f, 0.9f});
    } else {
        canvas.DrawImage(picture.View(), 0, 0, w, h, d.opacity, mode, d.srcLeft, d.srcTop, d.srcRight, d.srcBottom);
    }
    if (d.clipped) canvas.PopClip();
    canvas.SetTransform({1, 0, 0, 1, 0, 0});
}

std::vector<std::uint32_t> Pixels(const Canvas& canvas) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(canvas.GetPixel(x, y));
    return pixels;
}

// The pixels that differ when the draws are made with the canvas's sampler and all through Cairo, on a
// translucent background (the canvas's alpha shows every rounding) and an opaque one.
int Differences(const Picture& picture, const std::vector<Draw>& draws) {
    int count = 0;
    for (const platform::ColorF background : {platform::ColorF{0.9f, 0.6f, 0.3f, 0.8f}, platform::ColorF{0, 0, 0, 1}}) {
        auto fast = Canvas::Create(kWidth, kHeight);
        auto cairo = Canvas::Create(kWidth, kHeight);
        cairo->EnableShortcuts(false);
        for (Canvas* canvas : {fast.get(), cairo.get()}) {
            canvas->BeginDraw();
            canvas->Clear(background);
            for (const Draw& d : draws) Paint(*canvas, picture, d);
            canvas->EndDraw();
        }
        const auto a = Pixels(*fast), b = Pixels(*cairo);
        for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    }
    return count;
}

// The transform DrawSprite makes: the origin to the position, scaled, then turned about it.
platform::Matrix3x2F Placement(double angle, double sx, double sy, double originX, double originY, double x, double y) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double a = sx * c, b = sx * s, cc = -sy * s, d = sy * c;
    const auto f = [](double v) { return static_cast<float>(v); };
    return {f(a), f(b), f(cc), f(d), f(x - originX * a - originY * cc), f(y - originX * b - originY * d)};
}

AffineImageBlit::Request RequestOf(const Draw& d) {
    return {d.transform,
            0,
            0,
            d.srcRight - d.srcLeft,
            d.srcBottom - d.srcTop,
            d.srcLeft,
            d.srcTop,
            d.srcRight,
            d.srcBottom,
            d.nearest,
            d.smooth,
            kWidth,
            kHeight};
}

struct PlacementCase {
    const char* name;
    double angle;
    double scaleX, scaleY;
    double originX, originY;
    double x, y;
    bool nearest;
    bool smooth;
    float opacity;
    bool tinted;
    bool clipped;
    bool part;    // a part of the picture, as from a sprite sheet
    bool sampled; // drawn by the sampler rather than by Cairo
};

constexpr double kPi = std::numbers::pi;

TEST(AffineImageBlit, EachPlacementDrawsExactlyWhatCairoDraws) {
    const PlacementCase cases[] = {
        {"unturned between pixels", 0, 1, 1, 0, 0, 40.25, 30.75, false, false, 1, false, false, false, true},
        {"unturned between pixels, smoothed", 0, 1, 1, 0, 0, 40.25, 30.75, false, true, 1, false, false, false, true},
        {"a hair's turn", 0.001, 1, 1, 12, 8, 100, 80, false, false, 1, false, false, false, true},
        {"a small turn, nearest", 0.05, 1, 1, 12, 8, 100.5, 80, true, false, 1, false, false, false, true},
        {"a quarter turn", kPi / 2, 1, 1, 12, 8, 100, 80, false, false, 1, false, false, false, true},
        {"a quarter turn, smoothed", kPi / 2, 1, 1, 12, 8, 100, 80, false, true, 1, false, false, false, true},
        {"a half turn", kPi, 1, 1, 12, 8, 100, 80, false, false, 1, false, false, false, true},
        {"thirty degrees, scaled 1.5, tinted", kPi / 6, 1.5, 1.5, 12, 8, 100, 80, false, false, 1, true, false, false,
         true},
        {"thirty degrees, scaled 1.5, tinted, nearest", kPi / 6, 1.5, 1.5, 12, 8, 100.3, 79.6, true, false, 1, true,
         false, false, true},
        {"against the clock about a corner", -0.8, 1, 1, 0, 0, 60, 90, false, false, 1, false, false, false, true},
        {"scaled down by half", 0, 0.5, 0.5, 12, 8, 100.4, 80.2, false, false, 1, false, false, false, true},
        {"scaled down, smoothed", 0, 0.5, 0.75, 12, 8, 100.4, 80.2, false, true, 1, false, false, false, true},
        {"scaled up three times", 0, 3, 3, 12, 8, 100, 80, false, false, 1, false, false, false, true},
        {"scaled up three times, smoothed", 0, 3, 3, 12, 8, 100.5, 80.5, false, true, 1, false, false, false, true},
        {"flipped left to right", 0, -1, 1, 12, 8, 100, 80, false, false, 1, false, false, false, true},
        {"flipped upside down, smoothed", 0, 1, -1, 12, 8, 100.5, 80, false, true, 1, false, false, false, true},
        {"flipped and scaled 1.5, turned", 2.0, -1.5, 1.5, 12, 8, 100, 80, false, false, 1, false, false, false, true},
        {"a part, turned and scaled", 1.0, 2, 2, 6, 4, 100, 80, false, false, 1, false, false, true, true},
        {"a part, between pixels, nearest", 0, 1, 1, 6, 4, 100.5, 80.5, true, false, 1, false, false, true, true},
        {"nearly opaque", 0.4, 1.5, 1.5, 12, 8, 100, 80, false, false, 0.999f, false, false, false, true},
        // Left to Cairo:
        {"turned with smooth edges", kPi / 6, 1.5, 1.5, 12, 8, 100, 80, false, true, 1, true, false, false, false},
        {"half transparent", kPi / 6, 1.5, 1.5, 12, 8, 100, 80, false, false, 0.5f, false, false, false, true},
        {"partly off the canvas", 0.3, 2, 2, 12, 8, 5, 150, false, false, 1, false, false, false, false},
        {"under a clip", kPi / 6, 3, 3, 12, 8, 100, 80, false, false, 1, false, true, false, true},
    };
    std::mt19937 random(22);
    const Picture picture = RandomPicture(random, 24, 16);
    for (const PlacementCase& c : cases) {
        Draw d{Placement(c.angle, c.scaleX, c.scaleY, c.originX, c.originY, c.x, c.y), 0, 0, 24, 16};
        if (c.part) d = {d.transform, 12, 8, 24, 16};
        d.nearest = c.nearest;
        d.smooth = c.smooth;
        d.opacity = c.opacity;
        d.tinted = c.tinted;
        d.clipped = c.clipped;
        EXPECT_EQ(Differences(picture, {d}), 0) << c.name;
        // Whether the sampler takes the placement (opacity and clips are the canvas's to judge).
        AffineImageBlit blit;
        EXPECT_EQ(blit.Plan(RequestOf(d)), c.sampled) << c.name;
    }
}

// Random placements of every kind, several on one canvas so that each is drawn over the others.
TEST(AffineImageBlit, RandomPlacementsDrawExactlyWhatCairoDraws) {
    std::mt19937 random(5);
    const Picture picture = RandomPicture(random, 20, 14);
    const auto unit = [&] { return static_cast<double>(random() % 1000) / 1000.0; };
    for (int scene = 0; scene < 48; ++scene) {
        std::vector<Draw> draws;
        for (int i = 0; i < 4; ++i) {
            const int kind = scene % 4;
            const double angle = kind == 2   ? unit() * 2 * kPi
                                 : kind == 3 ? kPi / 2 * static_cast<double>(random() % 4)
                                             : 0;
            const double sx = kind == 0 ? 1 : (random() % 2 ? -1 : 1) * (0.4 + 2.5 * unit());
            const double sy = kind == 0 ? 1 : (random() % 2 ? -1 : 1) * (0.4 + 2.5 * unit());
            Draw d{Placement(angle, sx, sy, 10, 7, 50 + 100 * unit(), 40 + 80 * unit()), 0, 0, 20, 14};
            if (random() % 3 == 0) d = {d.transform, 3, 2, 17, 12};
            d.nearest = random() % 2 != 0;
            d.smooth = random() % 2 != 0;
            d.tinted = random() % 4 == 0;
            draws.push_back(d);
        }
        ASSERT_EQ(Differences(picture, draws), 0) << "scene " << scene;
    }
}

// Both ways of reading the picture give the same samples, at its edges and far beyond them too.
TEST(AffineImageBlit, EverySampleFormGivesTheSamePixels) {
    using Form = AffineImageBlit::SampleForm;
    std::mt19937 random(11);
    const Picture picture = RandomPicture(random, 40, 30);
    for (int i = 0; i < 200; ++i) {
        const double angle = static_cast<double>(random() % 6283) / 1000.0;
        const double scale = 0.3 + static_cast<double>(random() % 300) / 100.0;
        Draw d{Placement(angle, scale, scale * (random() % 2 ? 1 : -1), 20, 15, 100.3, 80.6), 0, 0, 40, 30};
        // Sometimes only moved between pixels (samples side by side along the rows), sometimes with a
        // source larger than the picture (samples far outside it).
        if (i % 4 == 1) d.transform = {1, 0, 0, 1, 80.5f + static_cast<float>(i % 9) * 0.1f, 70.3f};
        if (i % 3 == 0) d = {d.transform, -3, -2, 45, 33};
        d.nearest = i % 8 > 4;
        const std::vector<std::uint32_t> before(kWidth * kHeight, 0x80402010u);
        std::vector<std::uint32_t> one = before;
        AffineImageBlit blit;
        if (!blit.Plan(RequestOf(d))) continue;
        blit.UseSampleForm(Form::OnePixel);
        blit.Draw(picture.View(), one.data(), kWidth * 4);
        ASSERT_NE(one, before) << "draw " << i << " drew";
        for (const Form form : {Form::PixelPairs, Form::EightPixels, Form::EightCells, Form::SixteenCells}) {
            if (!AffineImageBlit::CanSampleWith(form)) continue;
            std::vector<std::uint32_t> other = before;
            blit.UseSampleForm(form);
            blit.Draw(picture.View(), other.data(), kWidth * 4);
            ASSERT_EQ(one, other) << "draw " << i << " form " << static_cast<int>(form);
        }
    }
}

TEST(AffineImageBlit, RefusesWhatItCannotDrawExactly) {
    const Draw inside{Placement(0.5, 1, 1, 0, 0, 50, 50), 0, 0, 20, 14};
    AffineImageBlit blit;
    EXPECT_TRUE(blit.Plan(RequestOf(inside)));
    Draw flat = inside;
    flat.transform = {1, 0, 1, 0, 50, 50}; // every point on one line
    EXPECT_FALSE(blit.Plan(RequestOf(flat)));
    Draw huge = inside;
    huge.transform = {1e6f, 0, 0, 1e6f, 0, 0};
    EXPECT_FALSE(blit.Plan(RequestOf(huge)));
    Draw beyond = inside;
    beyond.transform._31 = 190;
    EXPECT_FALSE(blit.Plan(RequestOf(beyond)));
}

} // namespace

namespace {

// What a fresh sampler (nothing kept) draws for the request on the background.
std::vector<std::uint32_t> DrawnAfresh(const AffineImageBlit::Request& request, const ImagePixels& image,
                                       AffineImageBlit::SampleForm form) {
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0x80402010u);
    AffineImageBlit blit;
    blit.UseSampleForm(form);
    EXPECT_TRUE(blit.Plan(request));
    blit.Draw(image, pixels.data(), kWidth * 4);
    return pixels;
}

// Cells kept from draw to draw stand for the picture only while it is the same picture in the same state
// under the same tint: a change, another tint, another part of the picture or a draw reaching beyond
// what was laid out each gives what a fresh sampler draws.
TEST(AffineImageBlit, KeptCellsFollowThePictureItsTintAndItsPart) {
    using Form = AffineImageBlit::SampleForm;
    for (const Form form : {Form::EightCells, Form::SixteenCells}) {
        if (!AffineImageBlit::CanSampleWith(form)) continue;
        std::mt19937 random(7);
        Picture picture = RandomPicture(random, 40, 30);
        ImagePixels image = picture.View();
        image.stamp = platform::ContentStamp::Fresh();
        Draw d{Placement(0.4, 1.5, 1.5, 20, 15, 100, 80), 0, 0, 40, 30};
        AffineImageBlit::Request request = RequestOf(d);
        request.tint = platform::PixelTint::Of({1.0f, 0.5f, 0.25f, 0.9f});

        AffineImageBlit kept;
        kept.UseSampleForm(form);
        const auto drawKept = [&](const AffineImageBlit::Request& r, const ImagePixels& view) {
            std::vector<std::uint32_t> pixels(kWidth * kHeight, 0x80402010u);
            EXPECT_TRUE(kept.Plan(r));
            kept.Draw(view, pixels.data(), kWidth * 4);
            return pixels;
        };
        ASSERT_EQ(drawKept(request, image), DrawnAfresh(request, image, form)) << "first draw";

        // The picture changes and says so.
        for (std::size_t i = 0; i < picture.pixels.size(); i += 3) picture.pixels[i] ^= 0x00FF00FFu;
        image.stamp.Bump();
        EXPECT_EQ(drawKept(request, image), DrawnAfresh(request, image, form)) << "changed picture";

        // Another tint.
        AffineImageBlit::Request other = request;
        other.tint = platform::PixelTint::Of({0.2f, 1.0f, 0.6f, 1.0f});
        EXPECT_EQ(drawKept(other, image), DrawnAfresh(other, image, form)) << "other tint";

        // A part of the picture, as a tinted part is handed over: the same stamp, other pixels.
        const ImagePixels part{picture.pixels.data() + 5 * 40 + 8, 20, 12, 40 * 4, image.stamp};
        Draw partDraw{Placement(-0.7, 2, 2, 10, 6, 100, 80), 0, 0, 20, 12};
        AffineImageBlit::Request partRequest = RequestOf(partDraw);
        partRequest.tint = request.tint;
        EXPECT_EQ(drawKept(partRequest, part), DrawnAfresh(partRequest, part, form)) << "part";

        // A small draw lays out a little of a large picture; a later draw needing all of it gets it all.
        AffineImageBlit::Request corner = RequestOf({Placement(0.3, 1, 1, 0, 0, 100, 80), 0, 0, 6, 5});
        EXPECT_EQ(drawKept(corner, image), DrawnAfresh(corner, image, form)) << "corner";
        AffineImageBlit::Request whole = RequestOf({Placement(2.5, 2.5, 2.5, 20, 15, 100, 80), 0, 0, 40, 30});
        EXPECT_EQ(drawKept(whole, image), DrawnAfresh(whole, image, form)) << "whole after corner";
    }
}

// A tint the sampler applies as it lays the picture out (or, for a picture whose state is known, to the
// untinted layout it keeps) gives the pixels of the tinted picture drawn untinted, in every form that
// takes a tint.
TEST(AffineImageBlit, ATintAppliedWhileSamplingEqualsTheTintedPictureDrawn) {
    using Form = AffineImageBlit::SampleForm;
    std::mt19937 random(3);
    const Picture picture = RandomPicture(random, 30, 20);
    const platform::ContentStamp stamp = platform::ContentStamp::Fresh();
    AffineImageBlit kept[2];
    for (int i = 0; i < 40; ++i) {
        // A tint of its own for every draw, as sprites of one picture often have.
        const platform::PixelTint tint = platform::PixelTint::Of(
            {static_cast<float>(random() % 256) / 255, static_cast<float>(random() % 256) / 255,
             static_cast<float>(random() % 256) / 255, static_cast<float>(random() % 256) / 255});
        Picture tinted = picture;
        tint.ApplyToRow(tinted.pixels.data(), tinted.pixels.data(), static_cast<int>(tinted.pixels.size()));
        const double angle = static_cast<double>(random() % 6283) / 1000.0;
        const double scale = 0.4 + static_cast<double>(random() % 250) / 100.0;
        Draw d{Placement(angle, scale, i % 2 ? scale : -scale, 15, 10, 100.3, 80.6), 0, 0, 30, 20};
        AffineImageBlit::Request request = RequestOf(d);
        const auto expected = DrawnAfresh(request, tinted.View(), Form::OnePixel);
        request.tint = tint;
        for (const Form form : {Form::EightCells, Form::SixteenCells}) {
            if (!AffineImageBlit::CanSampleWith(form)) continue;
            for (const bool known : {false, true}) {
                ImagePixels image = picture.View();
                if (known) image.stamp = stamp;
                // The kept untinted layout of the known picture serves every tint after the first.
                AffineImageBlit fresh;
                AffineImageBlit& blit = known ? kept[form == Form::SixteenCells] : fresh;
                blit.UseSampleForm(form);
                ASSERT_TRUE(blit.Plan(request));
                ASSERT_TRUE(blit.AppliesTint()) << "draw " << i;
                std::vector<std::uint32_t> pixels(kWidth * kHeight, 0x80402010u);
                blit.Draw(image, pixels.data(), kWidth * 4);
                ASSERT_EQ(pixels, expected) << "draw " << i << " form " << static_cast<int>(form) << " known " << known;
            }
        }
    }
}

} // namespace

namespace {

// A layout four times the size of what it covers is made only for a part of a picture of modest size: a
// huge picture shrunk a long way is sampled as it is, and a tint is then left to the canvas.
TEST(AffineImageBlit, HugePartsOfPicturesAreSampledWithoutALayout) {
    using Form = AffineImageBlit::SampleForm;
    for (const Form form : {Form::EightCells, Form::SixteenCells}) {
        if (!AffineImageBlit::CanSampleWith(form)) continue;
        AffineImageBlit blit;
        blit.UseSampleForm(form);
        AffineImageBlit::Request small = RequestOf({Placement(0.5, 0.5, 0.5, 50, 50, 100, 80), 0, 0, 100, 100});
        small.tint = platform::PixelTint::Of({1, 0.5f, 0.5f, 1});
        ASSERT_TRUE(blit.Plan(small));
        EXPECT_TRUE(blit.AppliesTint());
        AffineImageBlit::Request huge = RequestOf({Placement(0.5, 0.03, 0.03, 1500, 1500, 100, 80), 0, 0, 3000, 3000});
        huge.tint = small.tint;
        ASSERT_TRUE(blit.Plan(huge));
        EXPECT_FALSE(blit.AppliesTint());
    }
}

} // namespace

namespace {

// A shear keeps two edges of the rectangle upright (or level): those edges cross every row at the same
// place, a case no turn gives.
TEST(AffineImageBlit, ShearedPicturesDrawExactlyWhatCairoDraws) {
    std::mt19937 random(9);
    const Picture picture = RandomPicture(random, 24, 16);
    const platform::Matrix3x2F shears[] = {
        {1, 0.4f, 0, 1, 80.25f, 60},    // upright left and right edges
        {1, 0, -0.6f, 1, 100, 50.5f},   // level top and bottom edges
        {1.5f, -0.3f, 0, 1.2f, 70, 90}, // scaled, upright edges
    };
    for (const platform::Matrix3x2F& shear : shears) {
        for (const bool tinted : {false, true}) {
            Draw d{shear, 0, 0, 24, 16};
            d.tinted = tinted;
            AffineImageBlit blit;
            EXPECT_TRUE(blit.Plan(RequestOf(d))) << shear._12 << " " << shear._21;
            EXPECT_EQ(Differences(picture, {d}), 0) << shear._12 << " " << shear._21 << (tinted ? " tinted" : "");
        }
    }
}

// Turned pictures across the canvas's edges give the pixels Cairo gives. Cairo places the samples of a
// draw it cuts at the edge by rules of its own (the sampler, cut the same way, was one level off in a
// pixel here and there), so the sampler leaves these draws to it.
TEST(AffineImageBlit, TurnedPicturesAcrossTheEdgesDrawExactlyWhatCairoDraws) {
    std::mt19937 random(17);
    const Picture picture = RandomPicture(random, 20, 14);
    const auto unit = [&] { return static_cast<double>(random() % 1000) / 1000.0; };
    for (int i = 0; i < 120; ++i) {
        const double angle = 0.05 + unit() * 6;
        const double scale = 0.5 + 2.5 * unit();
        // Centres near and beyond each edge and corner.
        const double x = (i % 3 == 0 ? -15 : i % 3 == 1 ? kWidth + 15 : kWidth / 2) + 30 * (unit() - 0.5);
        const double y = (i % 5 < 2 ? -12 : i % 5 < 4 ? kHeight + 12 : kHeight / 2) + 30 * (unit() - 0.5);
        Draw d{Placement(angle, scale, random() % 2 ? scale : -scale, 10, 7, x, y), 0, 0, 20, 14};
        if (i % 4 == 0) d = {d.transform, 3, 2, 17, 12};
        d.nearest = i % 7 == 0;
        d.tinted = i % 3 == 0;
        ASSERT_EQ(Differences(picture, {d}), 0) << "draw " << i;
    }
}

} // namespace
