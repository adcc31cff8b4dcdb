// The puzzle's presentation: its fonts and its picture.
#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "game/GameZumvo.h"

namespace {

constexpr COLOR kBoardColor(187, 173, 160, 255);
constexpr COLOR kDarkText(119, 110, 101, 255);
constexpr COLOR kLightText(238, 228, 218, 255);
// An alpha of 200 lets the final board show faintly through.
constexpr COLOR kOverlayColor(187, 173, 160, 200);

struct TileColor {
    int value;
    COLOR color;
};

// The colour of an empty cell has alpha 90, so the board's colour shows through it. GetTileColor
// answers a value missing here with kUnknownTileColor.
constexpr TileColor kTileColors[] = {
    {0, COLOR(238, 228, 218, 90)},   {2, COLOR(238, 228, 218, 255)},   {4, COLOR(237, 224, 200, 255)},
    {8, COLOR(242, 177, 121, 255)},  {16, COLOR(245, 149, 99, 255)},   {32, COLOR(246, 124, 95, 255)},
    {64, COLOR(246, 94, 59, 255)},   {128, COLOR(237, 207, 114, 255)}, {256, COLOR(237, 204, 97, 255)},
    {512, COLOR(237, 200, 80, 255)}, {1024, COLOR(237, 197, 63, 255)}, {GameZumvo::kTopValue, COLOR(237, 194, 46, 255)},
};
// Magenta shows a value the board should never hold.
constexpr COLOR kUnknownTileColor(255, 0, 255, 255);

// Both centrings work within the box passed to DrawString, so GamePaint gives the box of a tile or
// panel and computes no text position.
std::unique_ptr<Font> MakeCentredFont(float size) {
    auto font = std::make_unique<Font>(String("Verdana"), size);
    font->CenterHorizontally();
    font->CenterVertically();
    return font;
}

} // namespace

// Defined here, where Font.h is included: the header only declares Font, and the unique_ptr
// members need the complete type to delete their fonts.
GameZumvo::GameZumvo() = default;
GameZumvo::~GameZumvo() = default;

COLOR GameZumvo::GetTileColor(int value) {
    for (const TileColor& tile : kTileColors)
        if (tile.value == value) return tile.color;
    return kUnknownTileColor;
}

void GameZumvo::GameBegin() {
    ResetBoard();
    tileFont = MakeCentredFont(40);
    scoreFont = MakeCentredFont(25);
    // 70 rather than 80 pixels: at 80 the word is wider than its 255-pixel box and breaks in two.
    logoFont = MakeCentredFont(70);
}

// Paints in layers, as later shapes cover earlier ones: window, panels, cells with their numbers,
// texts, and the veil of a lost game last.
void GameZumvo::GamePaint(RECT) {
    GameEngine* engine = GameEngine::Instance();
    engine->SetFont(tileFont.get());
    engine->FillWindow(255, 245, 234);
    engine->SetColor(kBoardColor);
    engine->FillRoundedRect(0, 100, 500, 600, 10, 10);
    engine->FillRoundedRect(300, 10, 395, 90, 5, 5);
    engine->FillRoundedRect(400, 10, 495, 90, 5, 5);

    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            const int value = board[r][c];
            // A gap of 15 and a cell of 106 make a pitch of 121. Column 0 spans 15 to 121 and
            // column 3 spans 378 to 484, which leaves 16 up to the board's edge at 500. Rows do
            // the same, 100 lower.
            const int left = 15 * (c + 1) + 106 * c;
            const int top = 15 * (r + 1) + 106 * r + 100;
            const int right = 121 * (c + 1);
            const int bottom = 121 * (r + 1) + 100;
            engine->SetColor(GetTileColor(value));
            engine->FillRoundedRect(left, top, right, bottom, 5, 5);
            // The fills of 2 and 4 are pale, so their numbers need the dark text to be readable.
            engine->SetColor(value == 2 || value == 4 ? kDarkText : kLightText);
            // Starting from an empty String makes + append the number as text.
            engine->DrawString(String("") + value, left, top, right, bottom);
        }
    }

    engine->SetFont(scoreFont.get());
    engine->SetColor(kLightText);
    engine->DrawString(String("Score\r\n") + score, 300, 10, 395, 90);
    engine->DrawString(String("High\r\n") + bestScore, 400, 10, 495, 90);
    engine->SetColor(kDarkText);
    engine->DrawString(String("Use your arrow keys to move the tiles. When two tiles with the same number touch, they "
                              "merge into one!"),
                       0, 600, 500, 700);
    engine->SetFont(logoFont.get());
    engine->DrawString(String("Zumvo"), 5, 5, 260, 95);

    if (gameOver) {
        // The message goes over the board in a font and colour that can be read on the veil.
        engine->SetColor(kOverlayColor);
        engine->FillRoundedRect(0, 100, 500, 600, 10, 10);
        engine->SetFont(scoreFont.get());
        engine->SetColor(kDarkText);
        engine->DrawString(String("There are no valid moves left.\r\nPress space to restart."), 0, 100, 500, 600);
    }
}
