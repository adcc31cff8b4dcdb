#pragma once
// The heavy-frame scenes: many moving sprites, rounded rectangles with ellipse outlines, or text
// labels, drawn through the engine's public calls the way a game draws them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractGame.h"

class Bitmap;
class Font;

/// What a scene draws every frame.
enum class SceneKind {
    Sprites, ///< `count` 32 x 32 pictures with soft, transparent edges, at whole-pixel positions
    Shapes,  ///< `count` filled rounded rectangles and `count` 1-pixel ellipse outlines
    Labels,  ///< `count` 16-pixel text labels in boxes of their own
};

struct SceneSettings {
    SceneKind kind = SceneKind::Sprites;
    int count = 1000;
    int width = 1280;
    int height = 720;
    bool smooth = false;     ///< shapes antialiased (the engine draws them aliased unless a game asks)
    bool fractional = false; ///< sprites at their exact positions, between pixels, rather than whole ones
    bool turned = false;     ///< sprites through DrawSprite, each turned, scaled 1.25 and tinted its colour
};

/// Parses "sprites", "shapes" or "labels"; false for anything else.
bool ParseSceneKind(const std::string& name, SceneKind& kind);

/// A game that moves `count` items across the window, bouncing at its edges, and paints them over a
/// plain background. The items start from a fixed seed, so every run draws the same frames.
/// Main thread, like every game.
class BenchScene : public AbstractGame {
public:
    explicit BenchScene(const SceneSettings& settings);
    ~BenchScene() override;

    /// Title, size and the frame loop; no watched keys.
    void GameConfigure(HINSTANCE instance) override;
    /// Makes the sprite picture or the label font (needs the render target).
    void GameBegin() override;
    void GameUpdate(double seconds) override;
    void GamePaint(RECT clientRect) override;

    const SceneSettings& Settings() const { return settings; }

private:
    struct Item {
        double x, y;   // top-left corner
        double vx, vy; // pixels per second
        int sizeX, sizeY;
        unsigned char red, green, blue;
    };

    void PaintSprites() const;
    void PaintShapes() const;
    void PaintLabels() const;

    SceneSettings settings;
    std::vector<Item> items;
    std::vector<std::wstring> texts;
    std::unique_ptr<Bitmap> sprite;
    std::unique_ptr<Font> font;
};
