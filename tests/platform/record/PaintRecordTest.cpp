/*
 * Checks that comparing the recorded drawing calls of two frames finds the area to draw again.
 * Render replays a record onto a real canvas, and the tests hold the resulting pixels against the
 * rectangles from CollectDamage, first for one change at a time in a fixed scene, then for single
 * random calls. The area may be larger than needed but never smaller, since a changed pixel
 * outside it would stay stale on screen. The last test covers replay limited to an area.
 */
#include "engine/platform/record/PaintRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {

using platform::AntialiasMode;
using platform::Canvas;
using platform::ColorF;
using platform::DamageList;
using platform::Matrix3x2F;
using platform::PaintRecord;
using platform::PixelRect;
using platform::SolidBrush;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
const Matrix3x2F kIdentity{1, 0, 0, 1, 0, 0};

bool Covered(const DamageList& damage, int x, int y) {
    for (const PixelRect& r : damage.Rects())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

/// Text services and a canvas that draws the records whole, as the engine's canvas does.
class PaintRecordTest : public ::testing::Test {
protected:
    // Declared first because the two members below are made from it in their initializers; members
    // are destroyed in reverse order, so it also outlives them.
    std::unique_ptr<platform::TextFactory> factory = platform::TextFactory::Create();
    std::unique_ptr<platform::TextRenderer> renderer = factory->CreateRenderer();
    std::unique_ptr<platform::TextFormat> format = factory->CreateTextFormat(L"DejaVu Sans", 14);

    /// The record drawn whole on white.
    std::vector<std::uint32_t> Render(const PaintRecord& record) const {
        auto canvas = Canvas::Create(kWidth, kHeight);
        // The canvas gets a plain pointer and the fixture keeps ownership; the local canvas is
        // gone before the renderer is.
        canvas->UseTextRenderer(renderer.get());
        canvas->BeginDraw();
        canvas->Clear({1, 1, 1, 1});
        platform::Replay(record, PixelRect{0, 0, kWidth, kHeight}, *canvas);
        canvas->EndDraw();
        std::vector<std::uint32_t> pixels;
        // Pixels are stored row by row, so (x, y) is found at y * kWidth + x, which the
        // comparisons below rely on.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(canvas->GetPixel(x, y));
        return pixels;
    }
};

/// Everything one frame draws with; the cases below change one thing of it between two frames.
struct Scene {
    ColorF color{0.2f, 0.4f, 0.8f, 1.0f};
    Matrix3x2F transform{1, 0, 0, 1, 0, 0};
    AntialiasMode antialias = AntialiasMode::PerPrimitive;
    float stroke = 2;
    float left = 20;
    std::wstring text = L"Zumvo";
    std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(8 * 8, 0xFF10A040u);
    platform::ContentStamp pictureStamp = platform::ContentStamp::Fresh();
    std::vector<platform::Point2F> corners{{90, 10}, {130, 20}, {110, 50}};
    // Empty at first. Unlike a picture without a stamp, a path without one is expected to cause no
    // damage while its corners stay the same.
    platform::ContentStamp pathStamp{};
    platform::LogicalFont font{L"DejaVu Sans", 12, 0, false, false};
    std::wstring line = L"Go";
    // The control text starts at x 102, so lowering this from 150 to 110 leaves at most 8 pixels
    // of its width in view.
    float clipRight = 150;
    bool extra = false;

    // Records the same calls in the same order each time, apart from the optional last line, so
    // two records differ only through the field that was changed.
    void Draw(PaintRecord& record, const platform::TextFormat& format) const {
        record.Clear({1, 1, 1, 1});
        record.SetAntialiasMode(antialias);
        record.SetTransform(transform);
        const SolidBrush brush(color);
        record.FillRectangle(left, 10, left + 30, 30, brush);
        record.DrawEllipse({40, 60}, 12, 8, brush, stroke);
        record.DrawText(text, format, 10, 75, 90, 100, brush);
        // Back to identity, so a change of transform moves only the rectangle, the ellipse and the
        // text above and leaves the rest of the scene alone.
        record.SetTransform(kIdentity);
        // Points at the scene's own pixel storage, with a row length of 8 * 4 bytes. A change made
        // in place keeps this address, so the stamp has to tell the contents apart.
        const platform::ImagePixels image{picture.data(), 8, 8, 8 * 4, pictureStamp};
        record.DrawImage(image, 60, 60, 76, 76, 1.0f, platform::InterpolationMode::NearestNeighbor, 0, 0, 8, 8);
        platform::CanvasPath path;
        path.BeginFigure(corners.front(), platform::FigureBegin::Filled);
        // The loop starts with the corner the figure began at, which only adds a line of no
        // length.
        for (const platform::Point2F corner : corners) path.AddLine(corner);
        path.EndFigure(platform::FigureEnd::Closed);
        path.SetSource(pathStamp);
        record.FillPath(path, brush);
        record.PushClip(100, 80, clipRight, 110);
        record.DrawTextLine(1, font, line, 102, 82, {0, 0, 0, 1});
        // Popped before the extra line, which runs at y 115, below the clip's bottom edge at 110,
        // and would otherwise be cut away.
        record.PopClip();
        if (extra) record.DrawLine({5, 115}, {150, 115}, brush, 1);
    }
};

// One case of the table. The text format is passed beside the scene because the scene does not own
// it.
struct Change {
    const char* name;
    std::function<void(Scene&, platform::TextFormat&)> apply;
};

// Two frames that differ in one thing: the comparison says so, and every pixel that differs between
// the two pictures lies in the damage (what lies outside it is not drawn again).
TEST_F(PaintRecordTest, EveryChangeIsFoundAndItsPixelsLieInTheDamage) {
    ASSERT_TRUE(format && renderer);
    const Change changes[] = {
        {"colour", [](Scene& s, platform::TextFormat&) { s.color.green = 0.7f; }},
        {"transform", [](Scene& s, platform::TextFormat&) { s.transform = {1, 0, 0, 1, 3, 2}; }},
        {"rotation", [](Scene& s, platform::TextFormat&) { s.transform = {0.8f, 0.6f, -0.6f, 0.8f, 30, -10}; }},
        {"antialiasing", [](Scene& s, platform::TextFormat&) { s.antialias = AntialiasMode::Aliased; }},
        {"stroke width", [](Scene& s, platform::TextFormat&) { s.stroke = 5; }},
        {"position", [](Scene& s, platform::TextFormat&) { s.left = 24; }},
        {"text", [](Scene& s, platform::TextFormat&) { s.text = L"Zumvo!"; }},
        {"font alignment in place",
         [](Scene&, platform::TextFormat& f) { f.SetTextAlignment(platform::TextAlignment::Center); }},
        {"picture changed in place",
         [](Scene& s, platform::TextFormat&) {
             // Index 9 is column 1, row 1 of the 8 by 8 picture. Drawn at double size from (60,
             // 60), it fills the pixels 62 and 63 on both axes.
             s.picture[9] = 0xFFFF0000u;
             s.pictureStamp.Bump();
         }},
        {"another picture at the same address",
         [](Scene& s, platform::TextFormat&) {
             s.picture.assign(s.picture.size(), 0xFF2020C0u);
             // The vector keeps its size and so its storage; a fresh stamp stands for another
             // picture, where Bump above marks a new state of the same one.
             s.pictureStamp = platform::ContentStamp::Fresh();
         }},
        {"path of unknown source", [](Scene& s, platform::TextFormat&) { s.corners[1].x = 135; }},
        {"path of a new version",
         [](Scene& s, platform::TextFormat&) {
             s.pathStamp = platform::ContentStamp::Fresh();
             s.corners[2].y = 55;
         }},
        {"control font", [](Scene& s, platform::TextFormat&) { s.font.weight = 700; }},
        {"control text", [](Scene& s, platform::TextFormat&) { s.line = L"Stop"; }},
        {"clip", [](Scene& s, platform::TextFormat&) { s.clipRight = 110; }},
        {"a call more", [](Scene& s, platform::TextFormat&) { s.extra = true; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Made anew for each case, because the alignment case alters the format in place and would
        // otherwise carry over into the cases after it.
        auto localFormat = factory->CreateTextFormat(L"DejaVu Sans", 14);
        Scene scene;
        PaintRecord first(kWidth, kHeight), second(kWidth, kHeight);
        scene.Draw(first, *localFormat);
        // Rendered before the change is applied: some cases alter the format or the pixels in
        // place, and a later replay of the first record could pick up the new state.
        const std::vector<std::uint32_t> before = Render(first);
        change.apply(scene, *localFormat);
        scene.Draw(second, *localFormat);
        const std::vector<std::uint32_t> after = Render(second);

        DamageList damage(kWidth, kHeight);
        // Called on the newer record with the older one as argument. False means that the frames
        // differ; the test for identical frames expects true.
        EXPECT_FALSE(second.CollectDamage(first, damage));
        EXPECT_FALSE(damage.IsEmpty());
        EXPECT_FALSE(damage.CoversAll()) << "one change damages a part only";
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Equal pixels are passed over even when they lie in the damage, since drawing too
                // much is allowed and only a missed change is an error.
                if (before[y * kWidth + x] == after[y * kWidth + x]) continue;
                ++differing;
                EXPECT_TRUE(Covered(damage, x, y)) << "(" << x << ", " << y << ")";
            }
        // Guards against an empty pass: a change that altered no pixel would meet the coverage
        // check without testing anything.
        EXPECT_GT(differing, 0) << "the change shows";
    }
}

TEST_F(PaintRecordTest, TheSameFrameAgainHasNoDamageUnlessItDrawsAPictureOfUnknownState) {
    Scene scene;
    PaintRecord first(kWidth, kHeight), second(kWidth, kHeight);
    scene.Draw(first, *format);
    scene.Draw(second, *format);
    DamageList damage(kWidth, kHeight);
    // Both records come from the same untouched scene, so the stamp of the picture is the same and
    // its pixels count as unchanged.
    EXPECT_TRUE(second.CollectDamage(first, damage));
    EXPECT_TRUE(damage.IsEmpty());

    // Pixels without a stamp may have changed behind the record's back: they are drawn every time.
    scene.pictureStamp = platform::ContentStamp{};
    PaintRecord third(kWidth, kHeight), fourth(kWidth, kHeight);
    scene.Draw(third, *format);
    scene.Draw(fourth, *format);
    EXPECT_FALSE(fourth.CollectDamage(third, damage));
    // The picture is drawn from 60 to 76 on both axes, so this point lies inside it. The list was
    // empty before, so the cover comes from the second comparison.
    EXPECT_TRUE(Covered(damage, 65, 65));
}

// The damage of a call is where it can draw: for random primitives under random transforms, with and
// without antialiasing, every pixel the call changes lies in its damage.
TEST_F(PaintRecordTest, ACallsDamageHoldsEveryPixelItDraws) {
    // The fixed seed makes a failing round repeatable. Adding or reordering draws of random
    // numbers changes the shapes of the rounds that follow.
    std::mt19937 random(11);
    auto real = [&](double low, double high) {
        return static_cast<float>(std::uniform_real_distribution<double>(low, high)(random));
    };
    // Against a record without calls the one call of each round is new, so the collected damage is
    // the area of that call alone.
    const PaintRecord empty(kWidth, kHeight);
    for (int round = 0; round < 400; ++round) {
        PaintRecord record(kWidth, kHeight);
        record.SetAntialiasMode(round % 2 == 0 ? AntialiasMode::PerPrimitive : AntialiasMode::Aliased);
        if (round % 3 != 0) {
            const float angle = real(-1, 1), scale = real(0.5f, 2);
            // A rotation of up to one radian either way times a uniform scale, followed by a shift
            // that can push the shape partly off the picture.
            record.SetTransform({scale * std::cos(angle), scale * std::sin(angle), -scale * std::sin(angle),
                                 scale * std::cos(angle), real(-20, 80), real(-20, 60)});
        }
        // Width and height may be negative, which gives rectangles with swapped edges and negative
        // radii. Whatever the canvas draws for those must lie in the damage as well.
        const float x = real(0, 100), y = real(0, 80), w = real(-10, 40), h = real(-10, 30), stroke = real(0.5f, 8);
        const SolidBrush brush({0, 0, 0, 1});
        switch (round % 9) {
        case 0:
            record.FillRectangle(x, y, x + w, y + h, brush);
            break;
        case 1:
            record.DrawRectangle(x, y, x + w, y + h, brush, stroke);
            break;
        case 2:
            record.DrawRoundedRectangle(x, y, x + w, y + h, w / 3, h / 3, brush, stroke);
            break;
        case 3:
            record.FillRoundedRectangle(x, y, x + w, y + h, w / 3, h / 3, brush);
            break;
        case 4:
            record.DrawEllipse({x, y}, w / 2, h / 2, brush, stroke);
            break;
        case 5:
            record.FillEllipse({x, y}, w / 2, h / 2, brush);
            break;
        case 6:
            record.DrawLine({x, y}, {x + w, y + h}, brush, stroke);
            break;
        case 7: {
            // A sharp corner: the join's miter reaches furthest.
            platform::CanvasPath path;
            path.BeginFigure({x, y}, platform::FigureBegin::Hollow);
            // Goes out by w and comes back 2 pixels lower at each end. At a w of 40 the two lines
            // meet at under 6 degrees.
            path.AddLine({x + w, y + 2});
            path.AddLine({x, y + 4});
            path.EndFigure(platform::FigureEnd::Open);
            record.StrokePath(path, brush, stroke);
            break;
        }
        default:
            // The box is between 0 and 50 pixels wide, narrow enough to make the words wrap or run
            // out of room.
            record.DrawText(L"Wide words wrap", *format, x, y, x + w + 10, y + h + 10, brush);
            break;
        }
        DamageList damage(kWidth, kHeight);
        // The return value is not needed here; only the collected area is compared with the
        // pixels.
        record.CollectDamage(empty, damage);
        const std::vector<std::uint32_t> pixels = Render(record);
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                // The brush is black on a white ground, so a pixel that is not pure white was
                // touched by the call, including the faint edge pixels of antialiasing.
                if (pixels[py * kWidth + px] == 0xFFFFFFFFu) continue;
                ASSERT_TRUE(Covered(damage, px, py)) << "round " << round << " (" << px << ", " << py << ")";
            }
    }
}

// Replaying for an area leaves out the calls that cannot reach it, whatever else they would draw.
TEST_F(PaintRecordTest, ReplayForAnAreaLeavesOutCallsThatCannotReachIt) {
    PaintRecord record(kWidth, kHeight);
    const SolidBrush red({1, 0, 0, 1});
    record.FillRectangle(10, 10, 30, 30, red);
    record.PushClip(0, 0, 100, 100);
    // Starts at x 100, exactly where the clip ends, so the clip leaves nothing of it to draw.
    record.FillRectangle(100, 80, 130, 110, red);
    record.PopClip();
    record.FillRectangle(120, 10, 140, 30, red);
    auto canvas = Canvas::Create(kWidth, kHeight);
    canvas->BeginDraw();
    canvas->Clear({1, 1, 1, 1});
    platform::Replay(record, PixelRect{0, 0, 40, 40}, *canvas);
    canvas->EndDraw();
    // The first rectangle spans 10 to 30 and lies inside the replayed area of 0 to 40, so it must
    // appear.
    EXPECT_EQ(canvas->GetPixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(canvas->GetPixel(130, 20), 0xFFFFFFFFu) << "the far call was left out";
    // The clip was pushed and popped even though nothing in it was drawn: later calls are not clipped.
    platform::Replay(record, PixelRect{115, 5, 145, 35}, *canvas);
    // x 130 is right of the clip's edge at 100, so a clip left in place would have kept this pixel
    // white.
    EXPECT_EQ(canvas->GetPixel(130, 20), 0xFFFF0000u);
}

} // namespace
