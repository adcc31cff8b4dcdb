#pragma once

#include <memory>

#include "engine/core/AbstractGame.h"
#include "engine/events/Callable.h"
#include "engine/types/COLOR.h"

class Font;

/// The sliding-tile puzzle: a 4 x 4 board slid with the arrow keys, equal tiles merging into their sum.
/// KeyStroke runs on the keyboard thread, everything else on the main thread; the engine keeps them
/// from overlapping.
class GameZumvo : public AbstractGame, public Callable {
public:
    /// The value of a tile made from two 1024 tiles; such tiles leave the board at once, for a bonus.
    static constexpr int kTopValue = 2 * 1024;
    static constexpr int kSize = 4;

    GameZumvo();
    ~GameZumvo() override;

    void GameConfigure(HINSTANCE instance) override;
    void GameBegin() override;
    void GamePaint(RECT clientRect) override;
    void KeyStroke(wchar_t key) override;

    /// Starts a new board of two 2 tiles, one in the upper half and one in the lower; keeps the scores.
    void ResetBoard();

    int GetScore() const { return score; }
    int GetBestScore() const { return bestScore; }
    bool IsGameOver() const { return gameOver; }
    int GetCell(int row, int column) const { return board[row][column]; }
    /// The fill colour of a cell holding `value` (0 for an empty cell); magenta for a value off the table.
    static COLOR GetTileColor(int value);

private:
    enum class Direction { Left, Up, Right, Down };

    /// Slides and merges every line toward the wall of `direction`; returns whether anything moved.
    bool SlideAndMerge(Direction direction);
    /// Removes every tile of the top value, adding it to the score.
    void SweepTopValues();
    /// Places a 2 or a 4 in a random empty cell; there must be one.
    void PlaceNewTile();
    void Restart();
    /// Whether some direction would change the board.
    bool CanMove() const;

    int score = 0;
    int bestScore = 0;
    bool gameOver = false;
    int board[kSize][kSize] = {};
    std::unique_ptr<Font> tileFont;
    std::unique_ptr<Font> scoreFont;
    std::unique_ptr<Font> logoFont;

    friend class GameZumvoTestAccess;
};
