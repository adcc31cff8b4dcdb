/*
 * Provides a repeatable drawing load: the constructor places a set number of moving items from a
 * fixed seed, each update moves them and turns them back at the edges, and each paint redraws them
 * all as sprites, shapes or labels. Configuration gives the window the same size the items bounce
 * in. GameBegin must run before the first paint, because it makes the picture or font that
 * painting sprites or labels reads.
 */
#include "bench/scenes/BenchScene.h"

#include <cmath>
#include <filesystem>
#include <random>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/Canvas.h"

namespace {

constexpr int kSpriteSide = 32;
constexpr int kLabelWidth = 110;
constexpr int kLabelHeight = 22;
constexpr int kCornerRadius = 5;
constexpr unsigned kSeed = 17;

// A ball with a soft rim on transparency, written once as a PNG so Bitmap loads it as a game would.
std::filesystem::path SpritePath() {
    // The lambda runs on the first call only; later calls return the path of the picture already
    // written.
    static const std::filesystem::path path = [] {
        const auto canvas = platform::Canvas::Create(kSpriteSide, kSpriteSide);
        canvas->BeginDraw();
        canvas->Clear({0.0f, 0.0f, 0.0f, 0.0f});
        // Radius 15.5 about 16 reaches from 0.5 to 31.5, so the soft rim stays inside the 32-pixel
        // canvas.
        canvas->FillEllipse({16, 16}, 15.5f, 15.5f, platform::SolidBrush({0.2f, 0.4f, 0.9f, 1.0f}));
        canvas->FillEllipse({12, 11}, 6, 5, platform::SolidBrush({1.0f, 1.0f, 1.0f, 0.6f}));
        canvas->EndDraw();
        const std::filesystem::path written = std::filesystem::temp_directory_path() / "zumvo_scene_sprite.png";
        canvas->WritePng(written.string());
        return written;
    }();
    return path;
}

// Moves one coordinate, turning back at the edges of [0, limit].
void Bounce(double& position, double& velocity, double seconds, double limit) {
    // Each edge mirrors the overshoot rather than clamping it. With limit 1170, position 1168 and
    // a step of 3, 1171 becomes 2 * 1170 - 1171 = 1169 and the velocity changes sign. It mirrors
    // once per call, so a step must be shorter than the range.
    position += velocity * seconds;
    if (position < 0) {
        position = -position;
        velocity = -velocity;
    } else if (position > limit) {
        position = 2 * limit - position;
        velocity = -velocity;
    }
}

} // namespace

bool ParseSceneKind(const std::string& name, SceneKind& kind) {
    if (name == "sprites") {
        kind = SceneKind::Sprites;
    } else if (name == "shapes") {
        kind = SceneKind::Shapes;
    } else if (name == "labels") {
        kind = SceneKind::Labels;
    } else {
        return false;
    }
    return true;
}

BenchScene::BenchScene(const SceneSettings& chosen) : settings(chosen) {
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> side(10, 40);
    // Stopping at 200 keeps the items darker than the 240, 240, 235 background.
    std::uniform_int_distribution<int> channel(0, 200);
    items.reserve(static_cast<std::size_t>(settings.count));
    // The same values are drawn for every kind, in this order, so one seed and window size give
    // the same motion whatever is painted. Adding or reordering a draw changes the items that
    // follow.
    for (int i = 0; i < settings.count; ++i) {
        Item item{};
        item.x = unit(random) * (settings.width - kLabelWidth);
        item.y = unit(random) * (settings.height - kLabelHeight);
        const double angle = unit(random) * 2 * M_PI;
        const double speed = 40 + 160 * unit(random);
        item.vx = speed * std::cos(angle);
        item.vy = speed * std::sin(angle);
        item.sizeX = side(random);
        item.sizeY = side(random);
        item.red = static_cast<unsigned char>(channel(random));
        item.green = static_cast<unsigned char>(channel(random));
        item.blue = static_cast<unsigned char>(channel(random));
        items.push_back(item);
        // Filled only for labels, with the same index as items; PaintLabels relies on that.
        if (settings.kind == SceneKind::Labels) texts.push_back(L"Label " + std::to_wstring(i));
    }
}

// Defined here because the header only forward-declares Bitmap and Font, and unique_ptr needs the
// full types to delete them.
BenchScene::~BenchScene() = default;

void BenchScene::GameConfigure(HINSTANCE instance) {
    AbstractGame::GameConfigure(instance);
    GameEngine* engine = GameEngine::Instance();
    engine->SetTitle(String("Zumvo scene"));
    engine->SetWidth(settings.width);
    engine->SetHeight(settings.height);
    engine->EnableFrameLoop(true);
    engine->EnableAntialiasing(settings.smooth);
}

void BenchScene::GameBegin() {
    if (settings.kind == SceneKind::Sprites) sprite = std::make_unique<Bitmap>(String(SpritePath().c_str()));
    if (settings.kind == SceneKind::Labels) font = std::make_unique<Font>(String("DejaVu Sans"), 16.0f);
}

void BenchScene::GameUpdate(double seconds) {
    // Every kind keeps the same room at the edges, so all of them move the same way.
    const double right = settings.width - kLabelWidth;
    const double bottom = settings.height - kLabelHeight;
    for (Item& item : items) {
        Bounce(item.x, item.vx, seconds, right);
        Bounce(item.y, item.vy, seconds, bottom);
    }
}

void BenchScene::GamePaint(RECT) {
    GameEngine::Instance()->FillWindow(240, 240, 235);
    switch (settings.kind) {
    case SceneKind::Sprites:
        PaintSprites();
        break;
    case SceneKind::Shapes:
        PaintShapes();
        break;
    case SceneKind::Labels:
        PaintLabels();
        break;
    }
}

void BenchScene::PaintSprites() const {
    GameEngine* engine = GameEngine::Instance();
    for (const Item& item : items) {
        if (settings.turned) {
            // Each sprite its own turn, about its centre, and its own tint.
            const double angle = item.vx * 0.01 + item.y * 0.003;
            // The position is the sprite's centre, half of 32 being 16, to match the origin. The
            // angle follows y, so it changes as the item moves: vx 100 and y 200 give 1.0 + 0.6 =
            // 1.6.
            engine->DrawSprite(sprite.get(), DOUBLE2(item.x + 16, item.y + 16),
                               {.origin = {16, 16},
                                .angle = angle,
                                .scale = {1.25, 1.25},
                                .tint = COLOR(item.red, item.green, 255, 230)});
        } else if (settings.fractional) {
            engine->DrawBitmap(sprite.get(), DOUBLE2(item.x, item.y));
        } else {
            // The casts drop the fraction, 12.7 to 12, and select the integer overload.
            engine->DrawBitmap(sprite.get(), static_cast<int>(item.x), static_cast<int>(item.y));
        }
    }
}

void BenchScene::PaintShapes() const {
    GameEngine* engine = GameEngine::Instance();
    const int width = settings.width;
    for (const Item& item : items) {
        const int left = static_cast<int>(item.x);
        const int top = static_cast<int>(item.y);
        engine->SetColor(COLOR(item.red, item.green, item.blue, 255));
        engine->FillRoundedRect(left, top, left + item.sizeX, top + item.sizeY, kCornerRadius, kCornerRadius);
        // The outline travels mirrored, so outlines and fills cross each other.
        engine->SetColor(COLOR(item.blue, item.red, item.green, 255));
        // With width 1280, left 100 and sizeX 30 the x is 1150, and it falls as left grows.
        engine->DrawEllipse(width - left - item.sizeX, top + item.sizeY, item.sizeX / 2, item.sizeY / 2);
    }
}

void BenchScene::PaintLabels() const {
    GameEngine* engine = GameEngine::Instance();
    engine->SetFont(font.get());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const int left = static_cast<int>(item.x);
        const int top = static_cast<int>(item.y);
        engine->SetColor(COLOR(item.red, item.green, item.blue, 255));
        engine->DrawString(String(texts[i].c_str()), left, top, left + kLabelWidth, top + kLabelHeight);
    }
    // Puts the default back, so later text does not use the font this scene owns.
    engine->SetDefaultFont();
}
