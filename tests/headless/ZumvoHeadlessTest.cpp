// The puzzle run headless from a script: the boards in the captured pictures are the game's own boards,
// they change only as the rules allow, a held key is one stroke, Escape restarts; and a run gives the
// same bytes every time, even on a busy machine.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageDecoder.h"
#include "game/GameZumvo.h"
#include "tests/headless/HeadlessRun.h"
#include "tests/support/EngineAccess.h"

namespace {

using Board = std::array<std::array<int, 4>, 4>;

struct Frame {
    Board board{};
    int score = 0;
    int best = 0;
    bool over = false;
};

struct Stroke {
    wchar_t key;
    std::size_t frame; // the paints before it: it shows first in frame + 1
};

struct Record {
    std::vector<Frame> frames; // frame n at n - 1
    std::vector<Stroke> strokes;
    bool quitWhenOver = false; // ends the run at the first picture of a lost game
};

// The puzzle, noting its own state at every paint and every stroke it gets.
class RecordingZumvo : public GameZumvo {
public:
    explicit RecordingZumvo(Record& out) : record(out) {}
    void GamePaint(RECT clientRect) override {
        GameZumvo::GamePaint(clientRect);
        Frame frame;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) frame.board[r][c] = GetCell(r, c);
        frame.score = GetScore();
        frame.best = GetBestScore();
        frame.over = IsGameOver();
        record.frames.push_back(frame);
        if (frame.over && record.quitWhenOver) GameEngine::Instance()->RequestQuit();
    }
    void KeyStroke(wchar_t key) override {
        GameZumvo::KeyStroke(key);
        record.strokes.push_back({key, record.frames.size()});
    }

private:
    Record& record;
};

int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16})
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

std::uint32_t Rgb(COLOR color) {
    return (static_cast<std::uint32_t>(color.red) << 16) | (static_cast<std::uint32_t>(color.green) << 8) | color.blue;
}

// Each cell's value from its colour near the tile's top-left corner, clear of the number.
std::optional<Board> ReadBoard(const platform::Image& picture) {
    constexpr std::uint32_t kEmptyCell = 0xCDC0B4; // the translucent empty tile over the board
    Board board{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t pixel = picture.GetPixel(121 * c + 25, 121 * r + 125) & 0xFFFFFF;
            std::optional<int> value;
            if (Distance(pixel, kEmptyCell) <= 3) value = 0;
            for (int tile = 2; tile <= GameZumvo::kTopValue && !value; tile *= 2)
                if (Distance(pixel, Rgb(GameZumvo::GetTileColor(tile))) <= 3) value = tile;
            if (!value) return std::nullopt;
            board[r][c] = *value;
        }
    return board;
}

int Sum(const Board& board) {
    int sum = 0;
    for (const auto& row : board) sum = std::accumulate(row.begin(), row.end(), sum);
    return sum;
}

// The sums of the lines a move in this direction slides along: rows for Left and Right, else columns.
std::array<int, 4> LineSums(const Board& board, wchar_t key) {
    std::array<int, 4> sums{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) sums[key == VK_LEFT || key == VK_RIGHT ? r : c] += board[r][c];
    return sums;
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

constexpr int kFrames = 130;

// Taps of the four arrows, a long hold of Left, a last tap, then Escape.
std::string PuzzleScript() {
    std::string script = "# taps: down for two frames, up for two\n";
    const char* const arrows[] = {"Left", "Up", "Right", "Down"};
    int frame = 2;
    for (int i = 0; i < 8; ++i, frame += 4) {
        script += std::to_string(frame) + " key down " + arrows[i % 4] + "\n";
        script += std::to_string(frame + 2) + " key up " + arrows[i % 4] + "\n";
    }
    script += "40 key down Left\n100 key up Left\n104 key down Up\n106 key up Up\n";
    script += "115 key down Escape\n117 key up Escape\n";
    return script;
}

class ZumvoHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::DestroyEngine();
        folder = headless::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        headless::WriteFile(folder + "input.txt", PuzzleScript());
    }
    // Runs the puzzle in this process on the script, capturing every frame unless told otherwise.
    void RunInProcess(Record& record, const std::string& frames = "130", bool capture = true) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::vector<std::pair<const char*, std::string>> settings = {{"ZUMVO_HEADLESS", "1"},
                                                                     {"ZUMVO_FIXED_STEP", "0.016667"},
                                                                     {"ZUMVO_SEED", "2026"},
                                                                     {"ZUMVO_FRAMES", frames},
                                                                     {"ZUMVO_INPUT", folder + "input.txt"}};
        if (capture) {
            settings.emplace_back("ZUMVO_CAPTURE_FRAMES", "all");
            settings.emplace_back("ZUMVO_CAPTURE", folder + "frame-%03d.png");
        } else {
            unsetenv("ZUMVO_CAPTURE_FRAMES");
            unsetenv("ZUMVO_CAPTURE");
        }
        // Set before the run and left set after it: the font library's start-up thread, which the run
        // starts and which may still be reading the environment when Run returns, must not see it
        // change (getenv against unsetenv on another thread crashes).
        for (const auto& [name, value] : settings) setenv(name, value.c_str(), 1);
        GameEngine* engine = GameEngine::Instance();
        engine->SetGame(new RecordingZumvo(record));
        EXPECT_EQ(engine->Run(platform::ProgramInstance(), 1), 0);
    }
    std::string folder;
};

TEST_F(ZumvoHeadless, TheCapturedBoardsAreTheGamesOwnAndChangeOnlyAsTheRulesAllow) {
    Record record;
    RunInProcess(record);
    ASSERT_EQ(record.frames.size(), static_cast<std::size_t>(kFrames));

    for (int n = 1; n <= kFrames; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%03d.png", n);
        const auto picture = platform::DecodeImageFile(platform::FromUtf8(folder + name));
        ASSERT_TRUE(picture) << name;
        const auto shown = ReadBoard(*picture);
        ASSERT_TRUE(shown) << name;
        EXPECT_EQ(*shown, record.frames[n - 1].board) << name;
    }
    EXPECT_TRUE(IsNewBoard(record.frames[0].board));

    // Eight taps, the long hold as one stroke, one more tap and Escape: eleven strokes, in order.
    const wchar_t expected[] = {VK_LEFT,  VK_UP,   VK_RIGHT, VK_DOWN, VK_LEFT,  VK_UP,
                                VK_RIGHT, VK_DOWN, VK_LEFT,  VK_UP,   VK_ESCAPE};
    ASSERT_EQ(record.strokes.size(), std::size(expected));
    for (std::size_t i = 0; i < record.strokes.size(); ++i) EXPECT_EQ(record.strokes[i].key, expected[i]) << i;
    // The held Left comes once, at its release in frame 100, and moves the board.
    EXPECT_EQ(record.strokes[8].frame, 99u);
    EXPECT_NE(record.frames[99].board, record.frames[98].board);

    std::size_t next = 0;
    for (std::size_t f = 1; f < record.frames.size(); ++f) {
        const Frame& before = record.frames[f - 1];
        const Frame& after = record.frames[f];
        if (next >= record.strokes.size() || record.strokes[next].frame != f) {
            EXPECT_EQ(after.board, before.board) << "frame " << f + 1 << " changed without a stroke";
            continue;
        }
        const wchar_t key = record.strokes[next++].key;
        if (key == VK_ESCAPE) {
            EXPECT_TRUE(IsNewBoard(after.board));
            EXPECT_EQ(after.score, 0);
            EXPECT_EQ(after.best, std::max(before.best, before.score));
            continue;
        }
        // Slides and merges keep each line's sum; a move adds one tile of 2 or 4 to one line.
        const int added = Sum(after.board) - Sum(before.board);
        EXPECT_TRUE(added == 0 || added == 2 || added == 4) << "frame " << f + 1;
        EXPECT_EQ(added == 0, after.board == before.board) << "frame " << f + 1;
        const auto sumsBefore = LineSums(before.board, key);
        const auto sumsAfter = LineSums(after.board, key);
        int linesChanged = 0;
        for (int line = 0; line < 4; ++line) linesChanged += sumsBefore[line] != sumsAfter[line];
        EXPECT_EQ(linesChanged, added == 0 ? 0 : 1) << "frame " << f + 1;
        EXPECT_GE(after.score, before.score);
        EXPECT_EQ((after.score - before.score) % 4, 0);
    }
}

// Several copies of the same run at once, beside threads that keep every core busy.
TEST_F(ZumvoHeadless, TheSameScriptAndSeedGiveByteIdenticalPicturesOnEveryRunAndUnderLoad) {
    const auto environment = [&](const std::string& out) {
        return e2e::Environment{{"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"SDL_VIDEODRIVER", std::nullopt},
                                {"ZUMVO_HEADLESS", "1"},
                                {"ZUMVO_FIXED_STEP", "0.016667"},
                                {"ZUMVO_SEED", "2026"},
                                {"ZUMVO_FRAMES", "130"},
                                {"ZUMVO_INPUT", folder + "input.txt"},
                                {"ZUMVO_CAPTURE", out + "frame-%03d.png"},
                                {"ZUMVO_CAPTURE_FRAMES", "1,20-30,99-101,118,130"}};
    };
    std::atomic<bool> busy{true};
    std::vector<std::thread> burners;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency() / 2); ++i)
        burners.emplace_back([&busy] {
            volatile unsigned long spin = 0;
            while (busy.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    constexpr int kRuns = 3;
    std::vector<e2e::Process> runs;
    for (int i = 0; i < kRuns; ++i) {
        const std::string out = folder + "run" + std::to_string(i) + "/";
        auto process = e2e::Process::Start({ZUMVO_BINARY}, environment(out));
        ASSERT_TRUE(process);
        runs.push_back(std::move(*process));
    }
    for (auto& run : runs) EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 0);
    busy.store(false);
    for (auto& burner : burners) burner.join();

    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "run0")) {
        const std::string first = headless::ReadFile(entry.path().string());
        ASSERT_FALSE(first.empty()) << entry.path();
        for (int i = 1; i < kRuns; ++i) {
            const std::string other =
                headless::ReadFile(folder + "run" + std::to_string(i) + "/" + entry.path().filename().string());
            EXPECT_TRUE(first == other) << entry.path().filename() << " differs in run " << i;
        }
        ++compared;
    }
    EXPECT_EQ(compared, 17);
    // Different frames do differ: the pictures show the play.
    EXPECT_NE(headless::ReadFile(folder + "run0/frame-001.png"), headless::ReadFile(folder + "run0/frame-130.png"));
}

// The game-over message lies across the gap between the board's second and third rows, where nothing
// else is drawn in the dark text colour.
bool ShowsGameOver(const platform::Image& picture) {
    int dark = 0;
    for (int y = 325; y < 380; ++y)
        for (int x = 40; x < 460; x += 2) dark += Distance(picture.GetPixel(x, y) & 0xFFFFFF, 0x776E65) <= 30;
    return dark > 50;
}

// Random strokes, one every two frames, until the board is stuck; then Space. The first run, in this
// process, finds the frame where the game is over from the game's own state; the second, the real
// program, must reach it at the same frame and show it.
TEST_F(ZumvoHeadless, PlayingUntilNoMoveIsLeftShowsTheMessageAndSpaceStartsANewBoard) {
    constexpr int kStrokes = 1500;
    std::mt19937 random(20261222);
    const char* const arrows[] = {"Left", "Right", "Up", "Down"};
    std::string strokes;
    for (int i = 1; i <= kStrokes; ++i) {
        const char* arrow = arrows[random() % 4];
        strokes +=
            std::to_string(2 * i) + " key down " + arrow + "\n" + std::to_string(2 * i + 1) + " key up " + arrow + "\n";
    }
    headless::WriteFile(folder + "input.txt", strokes);
    Record record;
    record.quitWhenOver = true;
    RunInProcess(record, std::to_string(2 * kStrokes + 2), false);
    std::size_t over = 0;
    while (over < record.frames.size() && !record.frames[over].over) ++over;
    ASSERT_LT(over, record.frames.size()) << "no game over after " << kStrokes << " random strokes";
    const long long overFrame = static_cast<long long>(over) + 1;

    // The same strokes up to there, Space a few frames later.
    std::string script;
    std::istringstream lines(strokes);
    for (std::string line; std::getline(lines, line);) {
        if (std::stoll(line) <= overFrame) script += line + "\n";
    }
    script += std::to_string(overFrame + 4) + " key down space\n" + std::to_string(overFrame + 6) + " key up space\n";
    headless::WriteFile(folder + "input.txt", script);
    const auto run = headless::RunHeadless(
        {ZUMVO_BINARY}, {{"FIXED_STEP", "0.016667"},
                         {"SEED", "2026"},
                         {"FRAMES", std::to_string(overFrame + 10)},
                         {"INPUT", folder + "input.txt"},
                         {"CAPTURE", folder + "end-%d.png"},
                         {"CAPTURE_FRAMES", std::to_string(overFrame - 1) + "," + std::to_string(overFrame) + "," +
                                                std::to_string(overFrame + 10)}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto picture = [&](long long frame) {
        return platform::DecodeImageFile(platform::FromUtf8(folder + "end-" + std::to_string(frame) + ".png"));
    };
    const auto before = picture(overFrame - 1);
    const auto atTheEnd = picture(overFrame);
    const auto restarted = picture(overFrame + 10);
    ASSERT_TRUE(before && atTheEnd && restarted);
    EXPECT_FALSE(ShowsGameOver(*before));
    EXPECT_TRUE(ShowsGameOver(*atTheEnd));
    // The message fades the board, so the last board is read from the frame before.
    const auto board = ReadBoard(*before);
    ASSERT_TRUE(board);
    EXPECT_EQ(*board, record.frames[over - 1].board) << "the program's board is the one played in this process";
    EXPECT_FALSE(ShowsGameOver(*restarted));
    const auto fresh = ReadBoard(*restarted);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(IsNewBoard(*fresh));
}

} // namespace
