// Regions: a rectangle and an ellipse as hit regions. The one under the mouse changes colour, and a ray
// turning about the mouse marks where it crosses their outlines, with the outline's normal there.
#include <cmath>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/geometry/HitRegion.h"
#include "engine/platform/ProgramInstance.h"

namespace {
// Tests two shapes against the mouse position and against a ray cast from it, and draws the
// results. GameBegin makes both regions once, and GamePaint uses them without a null check, so
// they must exist before the first paint. Each paint fills and outlines the shapes first, then
// draws the ray and the crossings over them. The only state that changes from frame to frame is
// the ray's angle.
constexpr double kRayLength = 700;
constexpr int kMaxHits = 8;
} // namespace

class RegionsGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Regions"));
        engine->EnableFrameLoop(true);
        engine->EnableAntialiasing(true);
    }

    void GameBegin() override {
        box = std::make_unique<HitRegion>();
        box->CreateRect(80, 140, 260, 340);
        // Made about the origin and placed by its transform.
        oval = std::make_unique<HitRegion>();
        oval->CreateEllipse(0, 0, 110, 70);
        oval->SetPos(440, 260);
    }

    // At 0.6 radians a second a full turn takes about 10.5 seconds. The angle needs no wrapping,
    // since sine and cosine repeat.
    void GameUpdate(double seconds) override { rayAngle += seconds * 0.6; }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(248, 248, 244);
        const DOUBLE2 mouse(engine->GetMouseX(), engine->GetMouseY());
        PaintRegion(box.get(), mouse);
        PaintRegion(oval.get(), mouse);

        // An offset from the mouse, not an end point. In a 640 by 480 window the longest way from
        // a corner to the box is about 655, so a length of 700 still reaches across it.
        const DOUBLE2 ray = DOUBLE2(std::cos(rayAngle), std::sin(rayAngle)) * kRayLength;
        engine->SetColor(COLOR(120, 120, 120, 255));
        engine->DrawLine(mouse, mouse + ray, 1.0);
        PaintHits(box.get(), mouse, ray);
        PaintHits(oval.get(), mouse, ray);

        engine->SetColor(COLOR(40, 40, 40, 255));
        engine->DrawString(String("Move the mouse over the shapes; the ray turns about it."), 10, 10, -1, 40);
    }

private:
    static void PaintRegion(const HitRegion* region, DOUBLE2 mouse) {
        GameEngine* engine = GameEngine::Instance();
        engine->SetColor(region->HitTest(mouse) ? COLOR(230, 120, 40, 255) : COLOR(110, 160, 210, 255));
        engine->FillHitRegion(region);
        engine->SetColor(COLOR(30, 50, 80, 255));
        engine->DrawHitRegion(region);
    }

    static void PaintHits(HitRegion* region, DOUBLE2 start, DOUBLE2 ray) {
        GameEngine* engine = GameEngine::Instance();
        HIT hits[kMaxHits];
        // The array's size goes along as the limit. A straight ray crosses a rectangle's or an
        // ellipse's outline at most twice, so eight places are ample; other shapes may need more.
        const int count = region->Raycast(start, ray, hits, kMaxHits, 0);
        for (int i = 0; i < count; ++i) {
            engine->SetColor(COLOR(200, 30, 60, 255));
            engine->FillEllipse(hits[i].point.x, hits[i].point.y, 4, 4);
            engine->SetColor(COLOR(30, 140, 60, 255));
            engine->DrawLine(hits[i].point, hits[i].point + hits[i].normal * 24, 2.0);
        }
    }

    std::unique_ptr<HitRegion> box;
    std::unique_ptr<HitRegion> oval;
    double rayAngle = 0;
};

int main() {
    GameEngine::Instance()->SetGame(new RegionsGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
