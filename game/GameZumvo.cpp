/*
 * Applies the puzzle's rules to the board, one key press at a time. KeyStroke slides and merges
 * first, then clears the top-value tiles, adds a tile if the slide changed something, and last
 * tests whether a move is left. The test comes last because the new tile may fill the board's only
 * empty cell.
 */
#include "game/GameZumvo.h"

#include <cstdlib>

#include "engine/core/GameEngine.h"

void GameZumvo::GameConfigure(HINSTANCE instance) {
    AbstractGame::GameConfigure(instance);
    GameEngine* engine = GameEngine::Instance();
    engine->SetTitle(String("Zumvo"));
    engine->EnableFrameLoop(true);
    engine->SetWidth(500);
    engine->SetHeight(700);
    // Up, right, down, left, Escape, then Space for the restart after a lost game.
    const wchar_t keys[] = {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT, VK_ESCAPE, VK_SPACE, 0};
    engine->SetWatchedKeys(String(keys));
    engine->EnableAntialiasing(true);
}

void GameZumvo::ResetBoard() {
    gameOver = false;
    for (auto& row : board)
        for (int& cell : row) cell = 0;
    // The order of the draws is part of the rule: row, then column, for each tile.
    int row = std::rand() % 2;
    int column = std::rand() % 4;
    board[row][column] = 2;
    // The row is 2 or 3 here, so this tile cannot land on the first one and needs no test for an
    // empty cell.
    row = 2 + std::rand() % 2;
    column = std::rand() % 4;
    board[row][column] = 2;
}

void GameZumvo::Restart() {
    if (score > bestScore) bestScore = score;
    score = 0;
    ResetBoard();
}

void GameZumvo::KeyStroke(wchar_t key) {
    bool moved = false;
    switch (key) {
    case VK_ESCAPE:
        Restart();
        break;
    case VK_SPACE:
        if (gameOver) Restart();
        break;
    case VK_LEFT:
        moved = SlideAndMerge(Direction::Left);
        break;
    case VK_UP:
        moved = SlideAndMerge(Direction::Up);
        break;
    case VK_RIGHT:
        moved = SlideAndMerge(Direction::Right);
        break;
    case VK_DOWN:
        moved = SlideAndMerge(Direction::Down);
        break;
    default:
        break;
    }
    SweepTopValues();
    // A slide that moved something leaves at least one empty cell, which PlaceNewTile needs: its
    // loop would never end on a full board.
    if (moved) PlaceNewTile();
    gameOver = !CanMove();
}

// Each tile moves step by step until it meets the wall or a different tile. Toward the left, 2 2 4
// 0 turns to 4 0 4 0, then 4 4 0 0, then 8 0 0 0, scoring 4 + 8 = 12. But 2 2 2 2 ends as 4 4 0 0,
// since p does not step back after a merge.
bool GameZumvo::SlideAndMerge(Direction direction) {
    bool moved = false;
    for (int line = 0; line < kSize; ++line) {
        // Position 0 is the cell at the wall the tiles move toward.
        auto cell = [&](int position) -> int& {
            switch (direction) {
            case Direction::Left:
                return board[line][position];
            case Direction::Right:
                return board[line][kSize - 1 - position];
            case Direction::Up:
                return board[position][line];
            case Direction::Down:
                return board[kSize - 1 - position][line];
            }
            return board[line][position];
        };
        int p = 1;
        while (p < kSize) {
            // Stepping back can bring p to 0, where cell(p - 1) would lie outside the line.
            if (p == 0 || cell(p) == 0) {
                ++p;
                continue;
            }
            const int tile = cell(p);
            int& neighbour = cell(p - 1);
            if (neighbour == 0) {
                neighbour = tile;
                cell(p) = 0;
                moved = true;
                --p;
            } else if (neighbour == tile) {
                // The merged cell stays open to a tile that slides in later in this pass.
                neighbour = 2 * tile;
                cell(p) = 0;
                score += 2 * tile;
                moved = true;
            } else {
                ++p;
            }
        }
    }
    return moved;
}

void GameZumvo::SweepTopValues() {
    for (auto& row : board) {
        for (int& cell : row) {
            if (cell == kTopValue) {
                cell = 0;
                // Comes on top of the 2048 the merge already scored, so joining two 1024 tiles
                // brings 4096 in all.
                score += kTopValue;
            }
        }
    }
}

void GameZumvo::PlaceNewTile() {
    int column = 0;
    int row = 0;
    do {
        column = std::rand() % 4;
        row = std::rand() % 4;
    } while (board[row][column] != 0);
    board[row][column] = 2 * (std::rand() % 2) + 2;
}

bool GameZumvo::CanMove() const {
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            const int value = board[r][c];
            if (value == 0) return true;
            // Right and lower neighbours suffice, since each adjacent pair is met from its left or
            // upper cell.
            if (c + 1 < kSize && board[r][c + 1] == value) return true;
            if (r + 1 < kSize && board[r + 1][c] == value) return true;
        }
    }
    return false;
}
