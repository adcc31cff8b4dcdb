/*
 * Checks the rules of the puzzle without painting. Most tests put a board and scores straight into
 * the game, send one key through KeyStroke and compare the board, scores and game-over flag that
 * result. Since each move adds a random tile, they either accept one new tile in an empty cell or
 * replay the random generator from the same seed. The last test checks what the game sets on the
 * engine.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "game/GameZumvo.h"

using Board = std::array<std::array<int, 4>, 4>;

class GameZumvoTestAccess {
public:
    // Only the cells change: the game-over flag and scores stay as they were until a key is sent.
    static void SetBoard(GameZumvo& game, const Board& board) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) game.board[r][c] = board[r][c];
    }
    static Board GetBoard(const GameZumvo& game) {
        Board board{};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) board[r][c] = game.board[r][c];
        return board;
    }
    static void SetScores(GameZumvo& game, int score, int best) {
        game.score = score;
        game.bestScore = best;
    }
    static void SetGameOver(GameZumvo& game, bool over) { game.gameOver = over; }
};

namespace {

constexpr wchar_t kEscape = 27, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Gives failures a readable board, each row closed by a slash, as in "2 2 0 0 /".
std::string Describe(const Board& board) {
    std::string text;
    for (const auto& row : board) {
        for (int cell : row) text += std::to_string(cell) + ' ';
        text += '/';
    }
    return text;
}

int CountTiles(const Board& board) {
    int count = 0;
    // The comparison counts as 0 or 1, so this adds up the occupied cells whatever their values.
    for (const auto& row : board)
        for (int cell : row) count += cell != 0;
    return count;
}

// The line under test is row 0, or column 0 in ColumnBoard, and the rest stays empty, leaving room
// for the new tile.
Board RowBoard(std::array<int, 4> row) { return Board{{row, {}, {}, {}}}; }
Board ColumnBoard(std::array<int, 4> column) {
    Board board{};
    for (int r = 0; r < 4; ++r) board[r][0] = column[r];
    return board;
}

struct SlideCase {
    const char* name;
    wchar_t key;
    Board before;
    Board after; // before the new tile
    // What the key adds to the score, not the score itself.
    int points;
    bool moved;
};

// Where the merged board's cells differ from `after`, the difference must be exactly one new 2 or 4
// in a cell that `after` leaves empty.
void ExpectAfterWithNewTile(const Board& actual, const Board& after, bool moved) {
    // For left 2222 the expected row is 4 4 0 0, and a single extra 2 or 4 elsewhere is the only
    // difference allowed. A key that moves nothing must leave no difference at all.
    int newTiles = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (actual[r][c] == after[r][c]) continue;
            EXPECT_EQ(after[r][c], 0) << "a tile changed at " << r << "," << c;
            EXPECT_TRUE(actual[r][c] == 2 || actual[r][c] == 4) << actual[r][c];
            ++newTiles;
        }
    }
    EXPECT_EQ(newTiles, moved ? 1 : 0) << Describe(actual);
}

TEST(GameZumvoRules, SlideAndMergeTable) {
    // Tiles are taken from the side they move to, and a merged tile may merge again with the next
    // one: 2 2 4 8 to the left becomes 4, 8, then 16, for 4 + 8 + 16 = 28 points. A merged tile
    // does not go back to an earlier one, so 4 2 2 gives 4 4 and not 8.
    const SlideCase cases[] = {
        {"left 2222", kLeft, RowBoard({2, 2, 2, 2}), RowBoard({4, 4, 0, 0}), 8, true},
        {"left 4444", kLeft, RowBoard({4, 4, 4, 4}), RowBoard({8, 8, 0, 0}), 16, true},
        {"left 2020", kLeft, RowBoard({2, 0, 2, 0}), RowBoard({4, 0, 0, 0}), 4, true},
        {"left 0002", kLeft, RowBoard({0, 0, 0, 2}), RowBoard({2, 0, 0, 0}), 0, true},
        {"left 4220", kLeft, RowBoard({4, 2, 2, 0}), RowBoard({4, 4, 0, 0}), 4, true},
        {"left 2240 merges twice", kLeft, RowBoard({2, 2, 4, 0}), RowBoard({8, 0, 0, 0}), 12, true},
        {"left 2248", kLeft, RowBoard({2, 2, 4, 8}), RowBoard({16, 0, 0, 0}), 28, true},
        {"left 2-4-8-16 stuck", kLeft, RowBoard({2, 4, 8, 16}), RowBoard({2, 4, 8, 16}), 0, false},
        {"right 2240", kRight, RowBoard({2, 2, 4, 0}), RowBoard({0, 0, 4, 4}), 4, true},
        {"right 0422", kRight, RowBoard({0, 4, 2, 2}), RowBoard({0, 0, 0, 8}), 12, true},
        {"up 2240", kUp, ColumnBoard({2, 2, 4, 0}), ColumnBoard({8, 0, 0, 0}), 12, true},
        {"down 0422", kDown, ColumnBoard({0, 4, 2, 2}), ColumnBoard({0, 0, 0, 8}), 12, true},
        {"down 2240", kDown, ColumnBoard({2, 2, 4, 0}), ColumnBoard({0, 0, 4, 4}), 4, true},
        {"up stuck", kUp, ColumnBoard({2, 4, 8, 16}), ColumnBoard({2, 4, 8, 16}), 0, false},
        {"unhandled key", L'A', RowBoard({2, 2, 0, 0}), RowBoard({2, 2, 0, 0}), 0, false},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameZumvo game;
        GameZumvoTestAccess::SetBoard(game, c.before);
        // Starting from 10 shows that points are added to the score and do not replace it.
        GameZumvoTestAccess::SetScores(game, 10, 0);
        game.KeyStroke(c.key);
        EXPECT_EQ(game.GetScore(), 10 + c.points);
        ExpectAfterWithNewTile(GameZumvoTestAccess::GetBoard(game), c.after, c.moved);
    }
}

TEST(GameZumvoRules, EveryLineOfTheBoardIsSlidIndependently) {
    GameZumvo game;
    // Each row tests something else: a plain pair, a pair across gaps, three equal tiles of which
    // the first two merge, and a row that cannot move. One key adds one new tile, however many
    // rows moved.
    GameZumvoTestAccess::SetBoard(game, Board{{{2, 2, 0, 0}, {0, 4, 0, 4}, {8, 8, 8, 0}, {2, 4, 2, 4}}});
    game.KeyStroke(kLeft);
    const Board expected{{{4, 0, 0, 0}, {8, 0, 0, 0}, {16, 8, 0, 0}, {2, 4, 2, 4}}};
    ExpectAfterWithNewTile(GameZumvoTestAccess::GetBoard(game), expected, true);
    EXPECT_EQ(game.GetScore(), 4 + 8 + 16);
}

TEST(GameZumvoRules, TwoTilesOf1024MergeAndAreSweptForTheTopValueTwice) {
    GameZumvo game;
    GameZumvoTestAccess::SetBoard(game, RowBoard({1024, 1024, 0, 0}));
    game.KeyStroke(kLeft);
    // The merge scores 2048 and sweeping the resulting tile off the board scores another 2048,
    // 4096 in all.
    EXPECT_EQ(game.GetScore(), 4 * 1024);
    const Board board = GameZumvoTestAccess::GetBoard(game);
    EXPECT_EQ(CountTiles(board), 1) << Describe(board); // only the new tile is left
    for (const auto& row : board)
        for (int cell : row) EXPECT_NE(cell, GameZumvo::kTopValue);
}

TEST(GameZumvoRules, SweepRunsAfterEveryKeyEvenWithoutAMove) {
    GameZumvo game;
    GameZumvoTestAccess::SetBoard(game, RowBoard({GameZumvo::kTopValue, 2, 4, 8}));
    // This key moves nothing, so the points and the emptied cell come from the sweep alone.
    game.KeyStroke(L'Q');
    EXPECT_EQ(game.GetScore(), GameZumvo::kTopValue);
    EXPECT_EQ(GameZumvoTestAccess::GetBoard(game), RowBoard({0, 2, 4, 8})); // no move, so no new tile
}

// A fresh board has one 2 in the upper two rows and one in the lower two, so the tiles can never
// share a cell.
void ExpectFreshBoard(const GameZumvo& game) {
    const Board board = GameZumvoTestAccess::GetBoard(game);
    int upper = 0, lower = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (board[r][c] == 0) continue;
            EXPECT_EQ(board[r][c], 2);
            (r < 2 ? upper : lower)++;
        }
    }
    EXPECT_EQ(upper, 1) << Describe(board);
    EXPECT_EQ(lower, 1) << Describe(board);
    EXPECT_FALSE(game.IsGameOver());
}

TEST(GameZumvoRules, EscapeKeepsTheHigherBestScoreAndStartsAFreshBoard) {
    struct Case {
        int score, best, expectedBest;
    };
    // Best score above, below and equal to the score; only a higher score replaces it.
    for (const Case& c : {Case{500, 800, 800}, Case{900, 800, 900}, Case{800, 800, 800}}) {
        GameZumvo game;
        GameZumvoTestAccess::SetBoard(game, RowBoard({2, 4, 8, 16}));
        GameZumvoTestAccess::SetScores(game, c.score, c.best);
        game.KeyStroke(kEscape);
        EXPECT_EQ(game.GetBestScore(), c.expectedBest);
        EXPECT_EQ(game.GetScore(), 0);
        ExpectFreshBoard(game);
    }
}

TEST(GameZumvoRules, ResetBoardDrawsRowThenColumnForEachTile) {
    std::srand(1234);
    // Declarators are evaluated from left to right, so these four draws happen in the order the
    // game must make them. Seeding again before the game is constructed means that an extra draw
    // in the constructor would also fail the test.
    const int r1 = std::rand() % 2, c1 = std::rand() % 4, r2 = 2 + std::rand() % 2, c2 = std::rand() % 4;
    std::srand(1234);
    GameZumvo game;
    game.ResetBoard();
    Board expected{};
    expected[r1][c1] = 2;
    expected[r2][c2] = 2;
    EXPECT_EQ(GameZumvoTestAccess::GetBoard(game), expected);
}

TEST(GameZumvoRules, NewTileDrawsColumnThenRowUntilEmptyThenItsValue) {
    std::srand(99);
    // Replay the generator: the first draws that hit an empty cell of the board after the move.
    const Board after = RowBoard({4, 0, 0, 0});
    int column = 0, row = 0;
    do {
        column = std::rand() % 4;
        row = std::rand() % 4;
    } while (after[row][column] != 0);
    // Gives 2 or 4 with one further draw, made after the cell has been settled.
    const int value = 2 * (std::rand() % 2) + 2;

    std::srand(99);
    GameZumvo game;
    GameZumvoTestAccess::SetBoard(game, RowBoard({2, 2, 0, 0}));
    game.KeyStroke(kLeft);
    Board expected = after;
    expected[row][column] = value;
    EXPECT_EQ(GameZumvoTestAccess::GetBoard(game), expected);
}

TEST(GameZumvoRules, GameOverOnlyWhenNoDirectionChangesTheBoard) {
    struct Case {
        const char* name;
        Board board; // full boards are set, then a key that cannot move them is sent
        bool over;
    };
    // The first board is a checkerboard with no equal neighbours. The others each leave a single
    // way to move, at the edge of the grid, where a scan that stops one cell short would miss it.
    const Case cases[] = {
        {"no merge anywhere", Board{{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}}, true},
        {"a pair in a column", Board{{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {2, 8, 16, 32}}}, false},
        {"a pair in the last row", Board{{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {8, 16, 32, 32}}}, false},
        {"an empty cell", Board{{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 0}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameZumvo game;
        GameZumvoTestAccess::SetBoard(game, c.board);
        // A key without a move of its own still brings the game-over check.
        game.KeyStroke(L'Z');
        EXPECT_EQ(game.IsGameOver(), c.over);
    }
}

TEST(GameZumvoRules, SpaceRestartsOnlyWhenTheGameIsOver) {
    const Board stuck{{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}};
    GameZumvo playing;
    GameZumvoTestAccess::SetBoard(playing, RowBoard({2, 2, 0, 0}));
    GameZumvoTestAccess::SetScores(playing, 40, 10);
    playing.KeyStroke(kSpace);
    EXPECT_EQ(GameZumvoTestAccess::GetBoard(playing), RowBoard({2, 2, 0, 0}));
    EXPECT_EQ(playing.GetScore(), 40);

    GameZumvo over;
    GameZumvoTestAccess::SetBoard(over, stuck);
    GameZumvoTestAccess::SetScores(over, 40, 10);
    // SetBoard leaves the flag alone, so a key that moves nothing is needed before the stuck board
    // counts as over.
    over.KeyStroke(kLeft);
    ASSERT_TRUE(over.IsGameOver());
    over.KeyStroke(kSpace);
    // Restarting with space carries the score of 40 over the old best of 10, just as escape does.
    EXPECT_EQ(over.GetBestScore(), 40);
    EXPECT_EQ(over.GetScore(), 0);
    ExpectFreshBoard(over);
}

} // namespace

#include "engine/core/GameEngine.h"
#include "tests/support/EngineAccess.h"

namespace {

TEST(GameZumvoSetup, ConfiguresTheEngineForTheBoard) {
    GameEngine* engine = GameEngine::Instance();
    // Kept on the stack and not handed to SetGame, so deleting the engine below does not have to
    // free it.
    GameZumvo game;
    game.GameConfigure(nullptr);
    EXPECT_STREQ(engine->GetTitle().ToWideText(), L"Zumvo");
    EXPECT_EQ(engine->GetIconId(), 1000);
    EXPECT_EQ(engine->GetSmallIconId(), 1001);
    EXPECT_EQ(engine->GetWidth(), 500);
    EXPECT_EQ(engine->GetHeight(), 700);
    EXPECT_TRUE(engine->IsFrameLoopEnabled());
    const WORD* keys = GameEngineTestAccess::WatchedKeys(*engine);
    ASSERT_NE(keys, nullptr);
    // Up, right, down, left, escape and space, closed by a 0 that the loop checks too, since the
    // list carries no length.
    const WORD expected[] = {38, 39, 40, 37, 27, 32, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(keys[i], expected[i]) << i;
    delete engine;
}

} // namespace
