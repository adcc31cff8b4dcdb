// Frames drawn only where they changed look exactly like frames drawn whole: random scenes of every
// kind of drawing, changed a little from frame to frame (bitmaps, regions and fonts changed in place
// among them), painted both ways and compared bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/drawing/Font.h"
#include "engine/events/Button.h"
#include "engine/events/TextBox.h"
#include "engine/geometry/HitRegion.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/record/FrameRecorder.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/TestImages.h"

namespace {

// A seeded scene of shapes, texts, bitmaps, regions and two controls is painted, captured and
// changed a little, frame after frame. PaintSequence plays it once with ZUMVO_FULL_REDRAW set and
// once without, and counts from the engine's damage list how many frames were skipped or drawn in
// part. The seeded test then compares both runs pixel by pixel. The single tests after it paint
// small fixed pictures and check the damage list itself: empty, whole or confined to one control.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kFrames = 36;

using Picture = std::vector<std::uint32_t>;

/// Writes a small picture with transparent and half-transparent parts as a PNG file.
std::string MakePicture(const std::filesystem::path& folder, const std::string& name, float hue) {
    // Pixels that neither shape covers stay fully transparent from the Clear, and the ellipse has
    // alpha 0.5. The hue goes into both colours, so pictures made with different hues can be told
    // apart once drawn.
    auto canvas = platform::Canvas::Create(24, 16);
    canvas->BeginDraw();
    canvas->Clear({0, 0, 0, 0});
    canvas->FillRectangle(2, 2, 14, 12, platform::SolidBrush({hue, 0.2f, 1 - hue, 1.0f}));
    canvas->FillEllipse({16, 8}, 7, 6, platform::SolidBrush({0.1f, hue, 0.3f, 0.5f}));
    canvas->EndDraw();
    const std::string path = (folder / name).string();
    EXPECT_TRUE(canvas->WritePng(path));
    return path;
}

// The values run from 0 without gaps and kCount stays last, because NewItem picks a number below
// it. A kind added before kCount is picked at once and needs its own case in Scene::Draw.
enum class Kind {
    FillRect,
    DrawRect,
    FillRounded,
    DrawRounded,
    FillEllipse,
    DrawEllipse,
    Line,
    FillPolygon,
    DrawPolygon,
    Text,
    Bitmap,
    BitmapPart,
    FillRegion,
    DrawRegion,
    Window,
    Sprite,
    kCount
};

// Holds plain values and refers to shared resources by index, not by pointer. A bitmap, region or
// font that is changed or replaced therefore shows in the items using it, while the items
// themselves stay the same.
struct Item {
    Kind kind = Kind::FillRect;
    COLOR color{0, 0, 0, 255};
    bool antialias = false;
    bool nearest = false;
    bool transformed = false;
    MATRIX3X2 matrix = MATRIX3X2::CreateIdentityMatrix();
    double x = 0, y = 0, w = 10, h = 10, stroke = 1;
    int resource = 0; // which bitmap, region, font or text
};

/// A scene and everything it draws with; built and changed by a seeded generator, so that two runs
/// with the same seed paint the same frames.
class Scene {
public:
    // Needs at least three names, since Change picks a picture from 0 to 2. The regions and items
    // draw from the generator in this fixed order, so moving these steps gives each seed a
    // different scene.
    Scene(unsigned seed, const std::vector<std::string>& names) : random(seed), pictures(names) {
        for (const std::string& picture : pictures)
            bitmaps.push_back(std::make_unique<Bitmap>(String(picture.c_str())));
        for (int i = 0; i < 3; ++i) {
            regions.push_back(std::make_unique<HitRegion>());
            ShapeRegion(*regions.back());
        }
        fonts.push_back(std::make_unique<Font>(String("DejaVu Sans"), 11.0f));
        fonts.push_back(std::make_unique<Font>(String("DejaVu Serif"), 15.0f));
        // No item draws the button or the text box, and Paint does not mention them. They reach
        // the picture through the engine alone.
        button = std::make_unique<Button>(String("Go"));
        button->SetBounds(100, 80, 50, 24);
        button->Show();
        textBox = std::make_unique<TextBox>(String("text"));
        textBox->SetBounds(10, 90, 70, 22);
        textBox->Show();
        for (int i = 0; i < 14; ++i) items.push_back(NewItem());
    }

    // Const and free of random picks, so painting cannot shift the sequence that Step continues.
    void Paint(GameEngine& engine) const {
        // Each item sets its own antialiasing before it draws, so this flag alters the calls at
        // the start of the frame but not how the items look.
        if (antialiasAtStart) engine.EnableAntialiasing(true);
        for (const Item& item : items) Draw(engine, item);
        // Leaves the engine in one known state whatever the last item set, and takes the scene's
        // font out of use.
        engine.SetWorldMatrix(MATRIX3X2::CreateIdentityMatrix());
        engine.EnableAntialiasing(false);
        engine.UseLinearInterpolation();
        engine.SetDefaultFont();
    }

    /// Changes a few things, as a game does between two frames; sometimes nothing.
    void Step() {
        // Four changes at most. Even a change can leave the picture as it was, for example when a
        // control gets the text it already has.
        const int changes = Pick(0, 4);
        for (int i = 0; i < changes; ++i) Change();
    }

private:
    // Both ends are included, so an index into a list needs size - 1 as its upper end.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }

    MATRIX3X2 RandomMatrix() {
        const MATRIX3X2 turn = MATRIX3X2::CreateRotationMatrix(Real(-0.6, 0.6));
        // Both factors are positive, so the combined matrix can be inverted and does not mirror.
        const MATRIX3X2 scale = MATRIX3X2::CreateScalingMatrix(Real(0.5, 1.8), Real(0.5, 1.8));
        const MATRIX3X2 move = MATRIX3X2::CreateTranslationMatrix(Real(-20, 60), Real(-20, 50));
        return turn * scale * move;
    }

    // Builds the shape near the origin and then places it in the window. The HitRegion object
    // stays the same, so its address does not reveal that it changed.
    void ShapeRegion(HitRegion& region) {
        switch (Pick(0, 2)) {
        case 0:
            region.CreateRect(0, 0, Real(5, 40), Real(5, 30));
            break;
        case 1:
            region.CreateEllipse(0, 0, Real(4, 25), Real(4, 20));
            break;
        default: {
            const DOUBLE2 points[] = {{0, 0}, {Real(10, 40), Real(0, 10)}, {Real(5, 30), Real(10, 35)}, {-5, 20}};
            region.CreatePolygon(points, 4, true);
        }
        }
        region.SetPos(Real(0, kWidth), Real(0, kHeight));
    }

    Item NewItem() {
        Item item;
        // One of sixteen kinds, 0 to 15. With the 0.2 chance below, a new item clears the window
        // about once in 80.
        item.kind = static_cast<Kind>(Pick(0, static_cast<int>(Kind::kCount) - 1));
        // Clearing the window is rare: it hides everything drawn before it.
        if (item.kind == Kind::Window && !Chance(0.2)) item.kind = Kind::FillRect;
        // About three in ten items get a random alpha from 40 to 255; the others are opaque.
        item.color = COLOR(Pick(0, 255), Pick(0, 255), Pick(0, 255), Chance(0.3) ? Pick(40, 255) : 255);
        item.antialias = Chance(0.5);
        item.nearest = Chance(0.5);
        item.transformed = Chance(0.3);
        item.matrix = RandomMatrix();
        // The start lies between -10 and the window's width and the item may be 60 wide, so items
        // can stick out on either side.
        item.x = Real(-10, kWidth);
        item.y = Real(-10, kHeight);
        item.w = Real(1, 60);
        item.h = Real(1, 40);
        item.stroke = Real(0.5, 6);
        // The range matches the six texts in Draw, which are indexed directly. Bitmaps, regions
        // and fonts are fewer and take the remainder instead.
        item.resource = Pick(0, 5);
        return item;
    }

    // Makes one of twelve equally likely changes; number 11 falls to the default and does nothing.
    void Change() {
        switch (Pick(0, 11)) {
        case 0:
            // The new item keeps the old one's place in the drawing order, so it can appear
            // beneath items that did not change.
            items[Pick(0, static_cast<int>(items.size()) - 1)] = NewItem();
            break;
        case 1: {
            Item& item = items[Pick(0, static_cast<int>(items.size()) - 1)];
            // The shift is at most 8 each way, so the old and new places often overlap, and both
            // have to be drawn again.
            item.x += Real(-8, 8);
            item.y += Real(-8, 8);
            break;
        }
        case 2:
            items[Pick(0, static_cast<int>(items.size()) - 1)].color = COLOR(Pick(0, 255), Pick(0, 255), 0, 255);
            break;
        case 3:
            // The upper end is size(), not size() - 1, so the new item can also go on top of all
            // others.
            if (items.size() < 24) items.insert(items.begin() + Pick(0, static_cast<int>(items.size())), NewItem());
            break;
        case 4:
            // Keeps at least four items, so the picks above have a valid index to choose.
            if (items.size() > 4) items.erase(items.begin() + Pick(0, static_cast<int>(items.size()) - 1));
            break;
        case 5: {
            // A region changed in place: moved, re-placed or given a new shape.
            HitRegion& region = *regions[Pick(0, static_cast<int>(regions.size()) - 1)];
            const int how = Pick(0, 3);
            if (how == 0) region.Move(Real(-6, 6), Real(-6, 6));
            if (how == 1) region.SetTransform(RandomMatrix());
            if (how == 2) ShapeRegion(region);
            if (how == 3) {
                // A new shape in the same box and place: only the shape tells the frames apart.
                if (Chance(0.5)) {
                    // Both shapes fill the box from -12, -8 to 12, 8, and SetPos is not called, so
                    // the region stays where it was.
                    region.CreateRect(-12, -8, 12, 8);
                } else {
                    region.CreateEllipse(0, 0, 12, 8);
                }
            }
            break;
        }
        case 6: {
            // A bitmap changed in place, or replaced by a new one (which may take the old one's address).
            const int which = Pick(0, static_cast<int>(bitmaps.size()) - 1);
            if (Chance(0.5)) {
                bitmaps[which]->SetOpacity(Real(0.2, 1.0));
            } else {
                // The old bitmap must be freed first. Assigning the new one directly would create
                // it while the old one still lived, and the two could not share an address.
                bitmaps[which].reset();
                bitmaps[which] = std::make_unique<Bitmap>(String(pictures[Pick(0, 2)].c_str()));
            }
            break;
        }
        case 7: {
            // A font's alignment changed in place.
            Font& font = *fonts[Pick(0, 1)];
            // Text items sharing this font look different afterwards although their own values are
            // unchanged.
            const int how = Pick(0, 5);
            if (how == 0) font.AlignLeft();
            if (how == 1) font.AlignRight();
            if (how == 2) font.CenterHorizontally();
            if (how == 3) font.AlignTop();
            if (how == 4) font.AlignBottom();
            if (how == 5) font.CenterVertically();
            break;
        }
        case 8:
            if (Chance(0.5)) {
                // The text is picked without looking at the current one, so it may well be the
                // same again.
                button->SetText(String(Chance(0.5) ? "Go" : "Stop"));
            } else {
                textBox->SetText(String(Chance(0.5) ? "text" : "other words"));
            }
            break;
        case 9: {
            const int how = Pick(0, 3);
            // With x up to 120 and a width of 50, the button can reach 170, past the window's 160
            // columns; it can also pass the bottom.
            if (how == 0) button->SetBounds(Pick(60, 120), Pick(60, 100), 50, 24);
            if (how == 1) Chance(0.5) ? textBox->Hide() : textBox->Show();
            if (how == 2) button->SetEnabled(Chance(0.5));
            if (how == 3) textBox->SetBackgroundColor(Pick(0, 255), 240, 200);
            break;
        }
        case 10:
            antialiasAtStart = !antialiasAtStart;
            break;
        default:
            break; // a frame like the last
        }
    }

    // Sets colour, antialiasing, interpolation and matrix for each item, so nothing carries over
    // from the item before and items can be inserted or erased freely.
    void Draw(GameEngine& engine, const Item& item) const {
        engine.SetColor(item.color);
        engine.EnableAntialiasing(item.antialias);
        if (item.nearest) {
            engine.UseNearestNeighborInterpolation();
        } else {
            engine.UseLinearInterpolation();
        }
        engine.SetWorldMatrix(item.transformed ? item.matrix : MATRIX3X2::CreateIdentityMatrix());
        const double r = item.x + item.w, b = item.y + item.h;
        // A quarter of the height, rounded down: a height of 39 gives 9, and one below 4 gives 0,
        // a rounded rectangle with no rounding.
        const int radius = static_cast<int>(item.h / 4);
        switch (item.kind) {
        case Kind::FillRect:
            engine.FillRect(item.x, item.y, r, b);
            break;
        case Kind::DrawRect:
            engine.DrawRect(item.x, item.y, r, b, item.stroke);
            break;
        case Kind::FillRounded:
            engine.FillRoundedRect(item.x, item.y, r, b, radius, radius);
            break;
        case Kind::DrawRounded:
            engine.DrawRoundedRect(item.x, item.y, r, b, radius, radius, item.stroke);
            break;
        case Kind::FillEllipse:
            engine.FillEllipse(item.x, item.y, static_cast<int>(item.w / 2), static_cast<int>(item.h / 2));
            break;
        case Kind::DrawEllipse:
            engine.DrawEllipse(item.x, item.y, static_cast<int>(item.w / 2), static_cast<int>(item.h / 2), item.stroke);
            break;
        case Kind::Line:
            engine.DrawLine(DOUBLE2(item.x, item.y), DOUBLE2(r, b), item.stroke);
            break;
        case Kind::FillPolygon:
        case Kind::DrawPolygon: {
            // Joined in this order the five points form a star whose edges cross, so filling has
            // to deal with an outline that intersects itself.
            const DOUBLE2 star[] = {{item.x, b},
                                    {item.x + item.w / 2, item.y},
                                    {r, b},
                                    {item.x, item.y + item.h / 3},
                                    {r, item.y + item.h / 3}};
            if (item.kind == Kind::FillPolygon) {
                engine.FillPolygon(star, 5);
            } else {
                engine.DrawPolygon(star, 5, true, item.stroke);
            }
            break;
        }
        case Kind::Text: {
            // Covers a line break, wrapping and an empty string. The list must keep an entry for
            // each resource number from 0 to 5.
            static const char* const texts[] = {"Score\r\n128", "Zumvo", "a few words that wrap", "7", "", "High"};
            // Even numbers use the first font and odd ones the second, so a given text appears in
            // one font only.
            engine.SetFont(fonts[item.resource % 2].get());
            engine.DrawString(String(texts[item.resource]), DOUBLE2(item.x, item.y), r + 20, b + 10);
            break;
        }
        case Kind::Bitmap:
            // With three bitmaps, resources 0 and 3 both draw the first, so one changed bitmap can
            // affect several items.
            engine.DrawBitmap(bitmaps[item.resource % bitmaps.size()].get(), DOUBLE2(item.x, item.y));
            break;
        case Kind::BitmapPart:
            engine.DrawBitmap(bitmaps[item.resource % bitmaps.size()].get(), DOUBLE2(item.x, item.y),
                              RECT2(4, 2, 20, 14));
            break;
        case Kind::FillRegion:
            engine.FillHitRegion(regions[item.resource % regions.size()].get());
            break;
        case Kind::DrawRegion:
            engine.DrawHitRegion(regions[item.resource % regions.size()].get());
            break;
        case Kind::Window:
            engine.FillWindow(item.color.red, item.color.green, 230);
            break;
        case Kind::Sprite: {
            // Turned, scaled (flipped half the time) and tinted with the item's colour, a part or all.
            SpriteDraw how;
            // Resources 0, 2 and 4 draw a part, the others the whole bitmap. As 3 to 5 flip it
            // below, both forms occur upright and flipped.
            if (item.resource % 2 == 0) how.source = RECT2(4, 2, 20, 14);
            how.origin = DOUBLE2(item.w / 6, item.h / 6);
            // A stroke from 0.5 to 6 becomes an angle from -2.5 to 3, so sprites turn both ways.
            how.angle = item.stroke - 3;
            how.scale = DOUBLE2(item.w / 30, item.resource < 3 ? item.h / 20 : -item.h / 20);
            how.tint = item.color;
            engine.DrawSprite(bitmaps[item.resource % bitmaps.size()].get(), DOUBLE2(item.x, item.y), how);
            break;
        }
        case Kind::kCount:
            break;
        }
    }

    // The scene's only source of chance. An extra or missing call shifts all later picks, so both
    // runs must make the same calls in the same order.
    std::mt19937 random;
    std::vector<std::string> pictures;
    std::vector<Item> items;
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
    std::vector<std::unique_ptr<HitRegion>> regions;
    std::vector<std::unique_ptr<Font>> fonts;
    std::unique_ptr<Button> button;
    std::unique_ptr<TextBox> textBox;
    bool antialiasAtStart = false;
};

// A frame drawn whole is in neither count, so the two need not add up to the number of frames.
struct PaintedRun {
    std::vector<Picture> frames;
    int unchanged = 0; // frames that drew and presented nothing
    int partial = 0;   // frames drawn again only in part
};

// Stores the pixels row by row, so index i is column i % kWidth of row i / kWidth; the comparison
// below relies on this to name a pixel.
Picture Capture(const platform::Canvas& canvas) {
    Picture picture;
    picture.reserve(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) picture.push_back(canvas.GetPixel(x, y));
    }
    return picture;
}

PaintedRun PaintSequence(unsigned seed, bool whole, const std::vector<std::string>& pictures) {
    if (whole) {
        setenv("ZUMVO_FULL_REDRAW", "1", 1);
    } else {
        // Also removes a value inherited from the environment, which would turn the partial run
        // into a whole one.
        unsetenv("ZUMVO_FULL_REDRAW");
    }
    PaintedRun run;
    {
        testing_support::OffscreenEngine screen(kWidth, kHeight);
        // Cleared once the engine stands, so the switch has to take effect during its setup, and
        // it does not reach later tests.
        unsetenv("ZUMVO_FULL_REDRAW");
        // Created after the engine, because the OffscreenEngine constructor destroys any earlier
        // one, and therefore destroyed before it.
        Scene scene(seed, pictures);
        for (int frame = 0; frame < kFrames; ++frame) {
            screen.Paint([&] { scene.Paint(*screen.engine); });
            // Describes the frame just painted, so it is read before the next Paint.
            const platform::DamageList& damage = screen.engine->GetFrameRecorder()->Damage();
            if (damage.IsEmpty()) ++run.unchanged;
            if (!damage.IsEmpty() && !damage.CoversAll()) ++run.partial;
            // Captured for skipped frames too: the canvas must still hold the full picture when
            // nothing was drawn.
            run.frames.push_back(Capture(screen.Canvas()));
            scene.Step();
        }
    }
    return run;
}

class PartialRedrawTest : public ::testing::TestWithParam<unsigned> {
protected:
    testing_support::TestImageFolder folder;
};

TEST_P(PartialRedrawTest, EveryFrameMatchesTheWholeRedrawBitForBit) {
    const std::vector<std::string> pictures = {MakePicture(folder.Path(), "a.png", 0.1f),
                                               MakePicture(folder.Path(), "b.png", 0.6f),
                                               MakePicture(folder.Path(), "c.png", 0.9f)};
    const PaintedRun partial = PaintSequence(GetParam(), false, pictures);
    const PaintedRun whole = PaintSequence(GetParam(), true, pictures);
    // Holds even for frames equal to the last, since an empty damage list would count as
    // unchanged.
    EXPECT_EQ(whole.unchanged + whole.partial, 0) << "the switch draws every frame whole";
    // This check and the next keep the comparison meaningful: if the first run also drew each
    // frame whole, the pixels would match without proving anything. They must hold for each seed,
    // so changing the generator's picks can upset them.
    EXPECT_GT(partial.unchanged, 0) << "some frames change nothing and are skipped";
    EXPECT_GT(partial.partial, 0) << "some frames are drawn again only in part";
    ASSERT_EQ(partial.frames.size(), whole.frames.size());
    for (std::size_t frame = 0; frame < whole.frames.size(); ++frame) {
        const Picture& a = partial.frames[frame];
        const Picture& b = whole.frames[frame];
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Stops at the first difference instead of reporting up to 19,200 pixels. Index 1000,
            // for example, is reported as (40, 6).
            ASSERT_EQ(a[i], b[i]) << "seed " << GetParam() << ", frame " << frame << ", pixel (" << i % kWidth << ", "
                                  << i / kWidth << ")";
        }
    }
}

// The end of the range is excluded, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, PartialRedrawTest, ::testing::Range(1u, 9u));

// A frame like the last draws and presents nothing, and the canvas still holds the whole picture.
TEST(PartialRedraw, AFrameLikeTheLastDrawsNothingAndTheCanvasKeepsThePicture) {
    testing_support::OffscreenEngine screen(kWidth, kHeight);
    const auto paint = [&] {
        screen.engine->SetColor(COLOR(200, 30, 30, 255));
        screen.engine->FillEllipse(50, 50, 30, 20);
        screen.engine->DrawString(String("Score"), 10, 80, 150, 110);
    };
    screen.Paint(paint);
    const Picture first = Capture(screen.Canvas());
    EXPECT_TRUE(screen.engine->GetFrameRecorder()->Damage().CoversAll()) << "the first frame is drawn whole";
    screen.Paint(paint);
    EXPECT_TRUE(screen.engine->GetFrameRecorder()->Damage().IsEmpty());
    // The second paint drew nothing, so equal pixels show that the canvas was left untouched.
    EXPECT_EQ(Capture(screen.Canvas()), first);
}

// A control that changes is drawn again in its own place only.
TEST(PartialRedraw, AChangedControlDamagesItsOwnPlaceOnly) {
    testing_support::OffscreenEngine screen(kWidth, kHeight);
    TextBox box(String("first"));
    box.SetBounds(20, 30, 80, 24);
    box.Show();
    const auto paint = [&] { screen.engine->FillWindow(230, 240, 250); };
    screen.Paint(paint);
    // The first frame is drawn whole, so a second, equal one is needed to reach empty damage. What
    // appears after SetText then comes from the text alone.
    screen.Paint(paint);
    ASSERT_TRUE(screen.engine->GetFrameRecorder()->Damage().IsEmpty());
    box.SetText(String("second"));
    screen.Paint(paint);
    const platform::DamageList& damage = screen.engine->GetFrameRecorder()->Damage();
    // Without this, an empty list would skip the loop and the test would pass with nothing
    // redrawn.
    ASSERT_FALSE(damage.IsEmpty());
    for (const platform::PixelRect& r : damage.Rects()) {
        // The box covers 20 to 100 across and 30 to 54 down; the damage may reach 2 pixels beyond
        // it on each side.
        EXPECT_GE(r.left, 20 - 2);
        EXPECT_GE(r.top, 30 - 2);
        EXPECT_LE(r.right, 100 + 2);
        EXPECT_LE(r.bottom, 54 + 2);
    }
}

// In the frame loop a repaint (an exposed window) and a new size make the next frame draw and present
// whole, even when it draws what the last one did.
TEST(PartialRedraw, ARepaintOrANewSizeDrawsTheNextFrameWhole) {
    for (const UINT message : {WM_PAINT, WM_SIZE}) {
        testing_support::OffscreenEngine screen(kWidth, kHeight);
        screen.engine->EnableFrameLoop(true);
        const auto paint = [&] { screen.engine->FillRect(10, 10, 40, 40); };
        screen.Paint(paint);
        screen.Paint(paint);
        // Shows that an equal frame is skipped before the message arrives, so the whole redraw
        // afterwards is the message's doing.
        ASSERT_TRUE(screen.engine->GetFrameRecorder()->Damage().IsEmpty());
        screen.engine->HandleMessage(screen.engine->GetWindowHandle(), message, 0, 0);
        screen.Paint(paint);
        EXPECT_TRUE(screen.engine->GetFrameRecorder()->Damage().CoversAll()) << message;
        // The message affects one frame only; the next equal frame is skipped again.
        screen.Paint(paint);
        EXPECT_TRUE(screen.engine->GetFrameRecorder()->Damage().IsEmpty()) << message;
    }
}

} // namespace
