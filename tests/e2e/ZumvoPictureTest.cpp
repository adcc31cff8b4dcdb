// The real zumvo in a real X server: the picture on screen is the board, and a key stroke shows.
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using Board = std::array<std::array<int, 4>, 4>;

constexpr auto kKeyHold = 80ms;

// The fill colours of the tiles as they look on screen: the empty cell's translucent colour over the
// board, then the opaque ones.
struct TileColour {
    int value;
    std::uint32_t rgb;
};
constexpr TileColour kTileColours[] = {
    {0, 0xCDC0B4}, {2, 0xEEE4DA}, {4, 0xEDE0C8}, {8, 0xF2B179}, {16, 0xF59563}, {32, 0xF67C5F}, {64, 0xF65E3B},
};

int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16})
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

// Reads each cell's value from its colour near the tile's top-left corner, clear of the number.
std::optional<Board> ReadBoard(const e2e::Screenshot& shot, const e2e::WindowGeometry& window) {
    Board board{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t pixel = shot.At(window.x + 121 * c + 25, window.y + 121 * r + 125);
            std::optional<int> value;
            for (const TileColour& tile : kTileColours)
                if (Distance(pixel, tile.rgb) <= 9) value = tile.value;
            if (!value) return std::nullopt;
            board[r][c] = *value;
        }
    return board;
}

std::string Describe(const Board& board) {
    std::string text;
    for (const auto& row : board) {
        for (int cell : row) text += std::to_string(cell) + ' ';
        text += "/ ";
    }
    return text;
}

// The zumvo binary on a bare server, with its window found, on each present path.
class ZumvoOnServer : public ::testing::Test {
protected:
    // `present` names the present path to force, or is null for the machine's own choice.
    void StartZumvo(const char* present) {
        if (!e2e::XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
        std::string error;
        session = e2e::XvfbSession::Start(800, 800, false, error);
        ASSERT_TRUE(session) << error;
        zumvo = present != nullptr ? session->Launch({ZUMVO_BINARY}, e2e::PresentPathEnvironment(present))
                                   : session->Launch({ZUMVO_BINARY});
        ASSERT_TRUE(zumvo);
        window = session->FindWindow("Zumvo", 10s);
        ASSERT_TRUE(window);
    }
    std::unique_ptr<e2e::XvfbSession> session;
    std::optional<e2e::Process> zumvo;
    std::optional<e2e::WindowGeometry> window;
};

// On each present path.
class ZumvoPicture : public ZumvoOnServer, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { StartZumvo(GetParam()); }
};

TEST_P(ZumvoPicture, TheScreenShowsTheBoardAndALeftStrokeMovesItsTiles) {
    std::optional<Board> before;
    e2e::WaitUntil(
        5s,
        [&] {
            if (const auto shot = session->Capture()) before = ReadBoard(*shot, *window);
            return before.has_value();
        },
        100ms);
    ASSERT_TRUE(before) << "no board on screen";
    session->SaveScreen(::testing::TempDir() + "zumvo-e2e-" + GetParam() + "-before.png");
    // A new board: two 2 tiles, one in the upper two rows and one in the lower two.
    int tiles = 0, upper = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if ((*before)[r][c] != 0) {
                EXPECT_EQ((*before)[r][c], 2) << Describe(*before);
                ++tiles;
                upper += r < 2;
            }
    ASSERT_EQ(tiles, 2) << Describe(*before);
    EXPECT_EQ(upper, 1) << Describe(*before);

    // The two tiles are in different rows, so Left moves each to column 0 without merging; if either
    // moved, one new tile of 2 or 4 appears in a cell that was empty after the slide.
    Board slid{};
    bool moved = false;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if ((*before)[r][c] != 0) {
                slid[r][0] = (*before)[r][c];
                moved = moved || c != 0;
            }
    ASSERT_TRUE(session->HoldKey("Left", kKeyHold));
    std::optional<Board> after;
    e2e::WaitUntil(
        5s,
        [&] {
            if (const auto shot = session->Capture()) after = ReadBoard(*shot, *window);
            return after && (*after != *before || !moved);
        },
        100ms);
    ASSERT_TRUE(after);
    session->SaveScreen(::testing::TempDir() + "zumvo-e2e-" + GetParam() + "-after.png");
    int added = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (slid[r][c] != 0) {
                EXPECT_EQ((*after)[r][c], slid[r][c]) << Describe(*after);
            } else if ((*after)[r][c] != 0) {
                EXPECT_TRUE((*after)[r][c] == 2 || (*after)[r][c] == 4) << Describe(*after);
                ++added;
            }
        }
    EXPECT_EQ(added, moved ? 1 : 0) << Describe(*before) << " -> " << Describe(*after);

    zumvo->Signal(SIGTERM);
    EXPECT_EQ(zumvo->Wait(5s), 0);
}

// The game-over message lies across the gap between the board's second and third rows, where nothing
// else is drawn in the dark text colour.
bool ShowsGameOver(const e2e::Screenshot& shot, const e2e::WindowGeometry& window) {
    int dark = 0;
    for (int y = 325; y < 380; ++y)
        for (int x = 40; x < 460; x += 2) dark += Distance(shot.At(window.x + x, window.y + y), 0x776E65) <= 30;
    return dark > 50;
}

bool IsNewBoard(const Board& board) {
    int tiles = 0, upper = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (board[r][c] == 0) continue;
            if (board[r][c] != 2) return false;
            ++tiles;
            upper += r < 2;
        }
    return tiles == 2 && upper == 1;
}

TEST_P(ZumvoPicture, PlayingUntilNoMoveIsLeftShowsTheMessageAndSpaceStartsANewBoard) {
    // Random strokes in bursts until the board is stuck; a random game ends within a few hundred moves.
    std::mt19937 random(20261222);
    const char* const arrows[] = {"Left", "Right", "Up", "Down"};
    bool over = false;
    for (int burst = 0; burst < 60 && !over; ++burst) {
        std::vector<std::string> command{"xdotool", "key", "--delay", "12"};
        for (int i = 0; i < 25; ++i) command.push_back(arrows[random() % 4]);
        ASSERT_TRUE(session->Tool(command));
        std::this_thread::sleep_for(100ms);
        if (const auto shot = session->Capture()) over = ShowsGameOver(*shot, *window);
    }
    session->SaveScreen(::testing::TempDir() + "zumvo-e2e-" + GetParam() + "-game-over.png");
    ASSERT_TRUE(over) << "no game over after 1500 random strokes";

    ASSERT_TRUE(session->HoldKey("space", kKeyHold));
    const bool restarted = e2e::WaitUntil(
        5s,
        [&] {
            const auto shot = session->Capture();
            if (!shot || ShowsGameOver(*shot, *window)) return false;
            const auto board = ReadBoard(*shot, *window);
            return board && IsNewBoard(*board);
        },
        100ms);
    session->SaveScreen(::testing::TempDir() + "zumvo-e2e-" + GetParam() + "-restarted.png");
    EXPECT_TRUE(restarted);

    zumvo->Signal(SIGTERM);
    EXPECT_EQ(zumvo->Wait(5s), 0);
}

INSTANTIATE_TEST_SUITE_P(Present, ZumvoPicture, ::testing::Values("surface", "renderer"),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                             return std::string(testCase.param);
                         });

} // namespace

namespace {

// The window's pixels out of a screenshot, row by row.
std::vector<std::uint32_t> WindowPixels(const e2e::Screenshot& shot, const e2e::WindowGeometry& window) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) pixels.push_back(shot.At(window.x + x, window.y + y));
    return pixels;
}

// Ways a window's pixels are lost on a server without backing store: unmapped and mapped again, or
// covered by another window that then goes. Either way the window loses the focus, and the loop
// pauses until it is given back.
enum class Hiding { Unmapped, Covered };

class ZumvoShownAgain : public ZumvoOnServer, public ::testing::WithParamInterface<Hiding> {
protected:
    void SetUp() override { StartZumvo(nullptr); }
};

// A puzzle waiting for a key draws nothing new, frame after frame; when its window is shown again
// after its pixels were lost, the whole picture comes back.
TEST_P(ZumvoShownAgain, AWindowShownAgainWhileWaitingShowsTheWholePictureAgain) {
    std::optional<e2e::Screenshot> before;
    e2e::WaitUntil(
        5s,
        [&] {
            before = session->Capture();
            return before && ReadBoard(*before, *window);
        },
        100ms);
    ASSERT_TRUE(before && ReadBoard(*before, *window)) << "no board on screen";
    // Long enough for many skipped frames: a check that nothing changes, which load can only weaken.
    std::this_thread::sleep_for(500ms);
    const auto waiting = session->Capture();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(WindowPixels(*waiting, *window), WindowPixels(*before, *window));

    std::optional<e2e::Process> cover;
    if (GetParam() == Hiding::Unmapped) {
        ASSERT_TRUE(session->Tool({"xdotool", "windowunmap", "--sync", window->id}));
    } else {
        cover = session->Launch({RECORDER_BINARY, "--title", "Cover", "--size", "300x300"});
        ASSERT_TRUE(cover);
        const auto covering = session->FindWindow("Cover", 10s);
        ASSERT_TRUE(covering);
        ASSERT_TRUE(session->Tool({"xdotool", "windowmove", "--sync", covering->id, std::to_string(window->x + 50),
                                   std::to_string(window->y + 150)}));
    }
    std::optional<e2e::Screenshot> hidden;
    e2e::WaitUntil(
        3s,
        [&] {
            hidden = session->Capture();
            return hidden && WindowPixels(*hidden, *window) != WindowPixels(*before, *window);
        },
        100ms);
    ASSERT_TRUE(hidden);
    ASSERT_NE(WindowPixels(*hidden, *window), WindowPixels(*before, *window)) << "the window was not hidden";
    if (GetParam() == Hiding::Unmapped) {
        ASSERT_TRUE(session->Tool({"xdotool", "windowmap", "--sync", window->id}));
    } else {
        cover->Signal(SIGTERM);
        cover->Wait(5s);
    }
    ASSERT_TRUE(session->Focus(window->id));
    std::vector<std::uint32_t> shown;
    e2e::WaitUntil(
        3s,
        [&] {
            if (const auto shot = session->Capture()) shown = WindowPixels(*shot, *window);
            return shown == WindowPixels(*before, *window);
        },
        100ms);
    session->SaveScreen(::testing::TempDir() + "zumvo-e2e-shown-again.png");
    EXPECT_EQ(shown, WindowPixels(*before, *window)) << "the picture did not come back whole";
    zumvo->Signal(SIGTERM);
    EXPECT_EQ(zumvo->Wait(5s), 0);
}

INSTANTIATE_TEST_SUITE_P(Hidings, ZumvoShownAgain, ::testing::Values(Hiding::Unmapped, Hiding::Covered),
                         [](const ::testing::TestParamInfo<Hiding>& testCase) {
                             return testCase.param == Hiding::Unmapped ? "Unmapped" : "Covered";
                         });

} // namespace
