/*
 * Paints the puzzle through a real engine onto an offscreen canvas and judges the result by its
 * pixels: colours at chosen points, and the place and extent of text ink. The fixture builds the
 * engine and begins a game; a test then forces the board, scores or game-over flag, calls Paint
 * and reads the canvas. A second fixture draws each frame whole and compares the canvas with its
 * shortcuts on and off. Some tests also write a PNG to the temporary directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/canvas/Canvas.h"
#include "game/GameZumvo.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/InkBounds.h"

// Writes the state directly instead of going through KeyStroke, so no slide, new tile or game-over
// check follows and the next paint shows just what was set.
class GameZumvoTestAccess {
public:
    static void SetBoard(GameZumvo& game, const int (&board)[4][4]) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) game.board[r][c] = board[r][c];
    }
    static void SetScores(GameZumvo& game, int score, int best) {
        game.score = score;
        game.bestScore = best;
    }
    static void SetGameOver(GameZumvo& game, bool over) { game.gameOver = over; }
};

namespace {

using testing_support::FindInk;
using testing_support::InkBands;
using testing_support::Near;

struct Rgb {
    int red, green, blue;
};

constexpr Rgb kBoard{187, 173, 160};
constexpr Rgb kDarkText{119, 110, 101};
// Also the fill of a 2 tile, so finding this colour proves text only on other tiles.
constexpr Rgb kLightText{238, 228, 218};

// The colour over the board colour at the given alpha, as a blend of bytes.
Rgb Over(COLOR top, Rgb bottom) {
    // For the veil of alpha 200 over a 2 tile, red is (187 * 200 + 238 * 55) / 255 = 198, and the
    // whole result is 198, 185, 173.
    const double a = top.alpha / 255.0;
    return {static_cast<int>(std::lround(top.red * a + bottom.red * (1 - a))),
            static_cast<int>(std::lround(top.green * a + bottom.green * (1 - a))),
            static_cast<int>(std::lround(top.blue * a + bottom.blue * (1 - a)))};
}

// Right and bottom are exclusive: the last tile has right 484, and its last column of pixels is
// 483.
struct TileBox {
    int left, top, right, bottom;
};

// Tiles are 106 pixels wide with gaps of 15, a step of 121, and the board starts 100 pixels down.
// Tile(0, 0) is 15, 115, 121, 221 and Tile(3, 3) is 378, 478, 484, 584.
TileBox Tile(int row, int column) {
    return {15 * (column + 1) + 106 * column, 15 * (row + 1) + 106 * row + 100, 121 * (column + 1),
            121 * (row + 1) + 100};
}

// The real puzzle, configured and begun on an offscreen engine, painted on demand.
class GameZumvoPaintTest : public ::testing::Test {
protected:
    // The order matters: the old engine goes first so that Instance starts afresh, and the game
    // sets the window size before the device resources, and with them the canvas, are created.
    void SetUp() override {
        testing_support::DestroyEngine();
        engine = GameEngine::Instance();
        game = new GameZumvo;
        engine->SetGame(game);
        game->GameConfigure(nullptr);
        engine->CreateDeviceResources();
        game->GameBegin();
    }
    void TearDown() override { testing_support::DestroyEngine(); }

    void Paint() { engine->PaintFrame(); }
    const platform::Canvas& Canvas() const { return *engine->GetRenderTarget(); }
    Rgb At(int x, int y) const {
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is ignored.
        const std::uint32_t p = Canvas().GetPixel(x, y);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    // Opaque fills are compared with tolerance 0, blends with 1 for rounding, and an antialiased
    // corner with more.
    void ExpectColour(int x, int y, Rgb expected, int tolerance, const std::string& what) const {
        const Rgb got = At(x, y);
        EXPECT_NEAR(got.red, expected.red, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.green, expected.green, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(got.blue, expected.blue, tolerance) << what << " at " << x << "," << y;
    }
    // The narrow tolerance of 6 accepts nearly pure text colour, so blended glyph edges do not
    // count as ink.
    bool HasInk(const TileBox& box, Rgb colour) const {
        return !FindInk(Canvas(), Near(colour.red, colour.green, colour.blue, 6), box.left, box.top, box.right,
                        box.bottom)
                    .Empty();
    }

    GameEngine* engine = nullptr;
    GameZumvo* game = nullptr; // owned by the engine
};

TEST_F(GameZumvoPaintTest, ConfiguresA500By700WindowTitledZumvo) {
    EXPECT_EQ(std::wstring(engine->GetTitle().ToWideText()), L"Zumvo");
    EXPECT_EQ(Canvas().GetWidth(), 500);
    EXPECT_EQ(Canvas().GetHeight(), 700);
}

TEST_F(GameZumvoPaintTest, ANewBoardShowsTwoDarkTwosAndFourteenLightZeros) {
    Paint();
    ASSERT_TRUE(Canvas().WritePng(::testing::TempDir() + "zumvo-new-board.png"));
    // The empty tile is translucent, so what reaches the canvas is its blend with the board
    // colour.
    const Rgb empty = Over(GameZumvo::GetTileColor(0), kBoard);
    int twos = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const TileBox box = Tile(r, c);
            const std::string where = "tile " + std::to_string(r) + "," + std::to_string(c);
            // The two tiles land at random, so each cell's expectation follows from the value the
            // game holds there.
            if (game->GetCell(r, c) == 2) {
                ++twos;
                // Ten pixels in from the corner is past the rounding and still clear of the
                // number.
                ExpectColour(box.left + 10, box.top + 10, {238, 228, 218}, 0, where);
                EXPECT_TRUE(HasInk(box, kDarkText)) << where;
            } else {
                ExpectColour(box.left + 10, box.top + 10, empty, 1, where);
                EXPECT_TRUE(HasInk(box, kLightText)) << where << ": the empty cell's \"0\"";
                EXPECT_FALSE(HasInk(box, kDarkText)) << where;
            }
        }
    EXPECT_EQ(twos, 2);
}

TEST_F(GameZumvoPaintTest, TheLastTileSpansFrom378_478To484_584) {
    const int board[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 8}};
    GameZumvoTestAccess::SetBoard(*game, board);
    Paint();
    const Rgb tile{242, 177, 121};
    // Each side is probed on both sides of its edge: columns 378 and 483 belong to the tile, 377
    // and 484 to the board, and the rows likewise.
    ExpectColour(378, 530, tile, 0, "left column");
    ExpectColour(483, 530, tile, 0, "right column");
    ExpectColour(430, 478, tile, 0, "top row");
    ExpectColour(430, 583, tile, 0, "bottom row");
    ExpectColour(377, 530, kBoard, 0, "left of it");
    ExpectColour(484, 530, kBoard, 0, "right of it");
    ExpectColour(430, 477, kBoard, 0, "above it");
    ExpectColour(430, 584, kBoard, 0, "below it");
    // Inside the box but cut away by the rounding, so the board shows; the tolerance of 12 leaves
    // room for a trace of the tile from antialiasing.
    ExpectColour(378, 478, kBoard, 12, "its rounded corner");
}

TEST_F(GameZumvoPaintTest, EveryValueHasTheColourOfTheTableAndItsTextColour) {
    // The 3 stands for a value outside the table and must come out magenta.
    const int board[4][4] = {{2, 4, 8, 16}, {32, 64, 128, 256}, {512, 1024, 2048, 3}, {0, 0, 0, 0}};
    GameZumvoTestAccess::SetBoard(*game, board);
    Paint();
    ASSERT_TRUE(Canvas().WritePng(::testing::TempDir() + "zumvo-all-tiles.png"));
    struct Expected {
        int value;
        Rgb colour;
    };
    const Expected table[] = {{2, {238, 228, 218}},   {4, {237, 224, 200}},   {8, {242, 177, 121}},
                              {16, {245, 149, 99}},   {32, {246, 124, 95}},   {64, {246, 94, 59}},
                              {128, {237, 207, 114}}, {256, {237, 204, 97}},  {512, {237, 200, 80}},
                              {1024, {237, 197, 63}}, {2048, {237, 194, 46}}, {3, {255, 0, 255}}};
    for (int i = 0; i < 12; ++i) {
        // The table follows the board row by row: entry 6 is row 1, column 2, the 128.
        const TileBox box = Tile(i / 4, i % 4);
        const std::string what = "value " + std::to_string(table[i].value);
        ExpectColour(box.left + 10, box.top + 10, table[i].colour, 0, what);
        const bool dark = table[i].value == 2 || table[i].value == 4;
        EXPECT_EQ(HasInk(box, kDarkText), dark) << what;
        if (!dark) {
            EXPECT_TRUE(HasInk(box, kLightText)) << what;
        }
    }
}

TEST_F(GameZumvoPaintTest, GetTileColorFollowsTheTable) {
    const COLOR magenta = GameZumvo::GetTileColor(-2);
    EXPECT_EQ(magenta.red, 255);
    EXPECT_EQ(magenta.green, 0);
    EXPECT_EQ(magenta.blue, 255);
    const COLOR empty = GameZumvo::GetTileColor(0);
    EXPECT_EQ(empty.alpha, 90);
    // Blue 46 is the last regular entry, that of 2048; anything above it falls to the same magenta
    // as a negative value.
    EXPECT_EQ(GameZumvo::GetTileColor(GameZumvo::kTopValue).blue, 46);
    EXPECT_EQ(GameZumvo::GetTileColor(4096).green, 0) << "beyond the top value";
}

TEST_F(GameZumvoPaintTest, ScoreBoxesShowTheWordAboveTheNumber) {
    // One digit against four, so the two boxes can be told apart by the width of their numbers.
    GameZumvoTestAccess::SetScores(*game, 0, 2048);
    Paint();
    // Inside the rounded corners, where only the box and its text are.
    const auto light = Near(kLightText.red, kLightText.green, kLightText.blue, 20);
    ExpectColour(305, 15, kBoard, 0, "score box");
    ExpectColour(490, 85, kBoard, 0, "best-score box");
    for (const int left : {300, 400}) {
        // Rows of ink separated by empty rows form bands, so two bands mean the word and, below
        // it, the number.
        const auto bands = InkBands(Canvas(), light, left + 5, 15, left + 90, 85);
        ASSERT_EQ(bands.size(), 2u) << "box at " << left;
        // A band's second row is its last one with ink, while FindInk leaves out its bottom row,
        // hence the + 1.
        const auto word = FindInk(Canvas(), light, left + 5, bands[0].first, left + 90, bands[0].second + 1);
        const auto number = FindInk(Canvas(), light, left + 5, bands[1].first, left + 90, bands[1].second + 1);
        EXPECT_NEAR(word.CenterX(), left + 47.5, 2.5);
        EXPECT_NEAR(number.CenterX(), left + 47.5, 2.5);
    }
    // Starting at row 52 skips the word and leaves only the number.
    const auto zero = FindInk(Canvas(), light, 305, 52, 390, 85);
    const auto best = FindInk(Canvas(), light, 405, 52, 490, 85);
    EXPECT_GT(best.right - best.left, 3 * (zero.right - zero.left)) << "\"2048\" against \"0\"";
}

TEST_F(GameZumvoPaintTest, TheLogoFitsItsBoxOnOneLineAndTheHelpLineWraps) {
    Paint();
    // A tolerance of 60 takes in blended glyph edges too, so the bounds cover whole letters.
    const auto dark = Near(kDarkText.red, kDarkText.green, kDarkText.blue, 60);
    const auto logo = FindInk(Canvas(), dark, 0, 0, 300, 100);
    ASSERT_FALSE(logo.Empty());
    EXPECT_GT(logo.left, 5);
    EXPECT_LT(logo.right, 259) << "the whole word, not clipped at the box";
    EXPECT_EQ(InkBands(Canvas(), dark, 0, 0, 300, 100).size(), 1u) << "one line";
    EXPECT_GT(logo.right - logo.left, 200) << "at 70 pixels";
    EXPECT_NEAR(logo.CenterX(), 132.5, 3.0);

    const auto help = InkBands(Canvas(), dark, 0, 600, 500, 700);
    EXPECT_GE(help.size(), 3u) << "the instruction wraps within 500 pixels";
}

TEST_F(GameZumvoPaintTest, GameOverVeilsTheBoardAndPrintsAReadableMessage) {
    // The only 2 is in the top left corner and zeros are printed light, so dark ink across the
    // middle can come only from the message.
    const int board[4][4] = {{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    GameZumvoTestAccess::SetBoard(*game, board);
    Paint();
    const auto dark = Near(kDarkText.red, kDarkText.green, kDarkText.blue, 6);
    EXPECT_TRUE(FindInk(Canvas(), dark, 0, 300, 500, 400).Empty()) << "no dark text across the middle before";

    GameZumvoTestAccess::SetGameOver(*game, true);
    Paint();
    ASSERT_TRUE(Canvas().WritePng(::testing::TempDir() + "zumvo-game-over.png"));
    const COLOR veil(187, 173, 160, 200);
    const TileBox two = Tile(0, 0);
    ExpectColour(two.left + 10, two.top + 10, Over(veil, {238, 228, 218}), 1, "the 2 tile under the veil");
    // The veil turns the dark 2 beneath it to a red of about 172, far from 119, so this search
    // finds the message alone. The board covers rows 100 to 600, which puts its centre at 250,
    // 350.
    const auto message = FindInk(Canvas(), dark, 0, 100, 500, 600);
    ASSERT_FALSE(message.Empty());
    EXPECT_NEAR(message.CenterX(), 250, 4);
    EXPECT_NEAR(message.CenterY(), 350, 6);
    EXPECT_EQ(InkBands(Canvas(), Near(kDarkText.red, kDarkText.green, kDarkText.blue, 60), 0, 280, 500, 420).size(), 2u)
        << "two lines";
    EXPECT_GT(message.right - message.left, 300) << "the whole sentence, not a clipped logo box";
}

// The puzzle with every frame drawn whole, so that each pass really draws.
class GameZumvoWholeFramesTest : public GameZumvoPaintTest {
protected:
    void SetUp() override {
        // Set before the base class creates the engine and removed only after the engine is gone,
        // so the setting holds for its whole life and does not reach other tests.
        setenv("ZUMVO_FULL_REDRAW", "1", 1);
        GameZumvoPaintTest::SetUp();
    }
    void TearDown() override {
        GameZumvoPaintTest::TearDown();
        unsetenv("ZUMVO_FULL_REDRAW");
    }
};

TEST_F(GameZumvoWholeFramesTest, EveryFrameOfAGameMatchesTheSameFrameDrawnWithCairoAlone) {
    platform::Canvas& canvas = *engine->GetRenderTarget();
    // Copies the pixels out, because the second paint goes over the same canvas.
    const auto pixels = [&] {
        std::vector<std::uint32_t> all;
        for (int y = 0; y < canvas.GetHeight(); ++y)
            for (int x = 0; x < canvas.GetWidth(); ++x) all.push_back(canvas.GetPixel(x, y));
        return all;
    };
    const wchar_t moves[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT, VK_LEFT, VK_UP, VK_RIGHT};
    // Runs one more time than there are moves, to paint the result of the last key: 8 moves give 9
    // frames. Frame 7 has the game-over flag forced on, so the veil and message are compared as
    // well.
    for (std::size_t frame = 0; frame <= std::size(moves); ++frame) {
        if (frame == std::size(moves) - 1) GameZumvoTestAccess::SetGameOver(*game, true);
        canvas.EnableShortcuts(true);
        Paint();
        const std::vector<std::uint32_t> withShortcuts = pixels();
        canvas.EnableShortcuts(false);
        Paint();
        // No key comes between the two paints, so both show the same state even though new tiles
        // are random. Comparing to a bool keeps a failure down to the frame number instead of a
        // dump of pixels.
        ASSERT_TRUE(withShortcuts == pixels()) << "frame " << frame;
        if (frame < std::size(moves)) game->KeyStroke(moves[frame]);
    }
}

} // namespace
