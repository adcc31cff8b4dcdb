/*
 * Drives the engine without entering Run: keys are set down and up in the platform's key table,
 * and the engine's keyboard thread turns a watched key's release into a KeyStroke call on the
 * game. Its key mask, read through GameEngineTestAccess, tells a test when a press has been
 * noticed, and a press must be noticed before the release or no stroke follows. The later tests
 * cover the order in which thread, game and engine end, the lock between strokes and main-thread
 * work, the default settings and the message captions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/KeyTable.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/MessageCapture.h"

namespace {

using namespace std::chrono_literals;

// Waits for a condition the keyboard thread brings about; generous, since the thread polls every 16 ms.
template <typename Condition> bool WaitFor(Condition condition) {
    // The steady clock cannot jump when the system time is changed, so the five seconds hold.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        // Returning false rather than waiting on lets the caller's ASSERT_TRUE report which
        // condition failed.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// KeyStroke runs on the keyboard thread while the test reads from its own, so both sides take the
// mutex, and Keys hands out a copy made under it.
class RecordingGame : public AbstractGame {
public:
    void KeyStroke(wchar_t key) override {
        std::lock_guard lock(mutex);
        keys.push_back(key);
    }
    std::vector<wchar_t> Keys() {
        std::lock_guard lock(mutex);
        return keys;
    }

private:
    std::mutex mutex;
    std::vector<wchar_t> keys;
};

// The engine takes over the game, and the test keeps a plain pointer that is valid until TearDown
// destroys the engine.
class GameEngineKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        // The key table is shared by the tests in the process, so a key left down by one of them
        // would count as held in the next.
        platform::ReleaseAllKeys();
        engine = GameEngine::Instance();
        game = new RecordingGame();
        engine->SetGame(game);
    }
    void TearDown() override {
        testing_support::DestroyEngine();
        platform::ReleaseAllKeys();
    }
    // Holds keys down until the keyboard thread has seen every one of them.
    void HoldUntilSeen(std::initializer_list<int> keys, DWORD bits) {
        for (int key : keys) platform::SetKeyDown(key, true);
        // Bit n of the mask stands for the key at position n of the watched list. Other bits may
        // be set as well, since the wanted ones alone are compared. A failure here returns from
        // this helper, not from the calling test.
        ASSERT_TRUE(WaitFor([&] { return (GameEngineTestAccess::KeyMask(*engine) & bits) == bits; }));
    }
    GameEngine* engine = nullptr;
    RecordingGame* game = nullptr;
};

TEST_F(GameEngineKeyboard, ReportsAKeyOnceAtItsReleaseWithLowerCaseLettersMeaningTheirKey) {
    engine->SetWatchedKeys(String("a%"));
    const WORD* keys = GameEngineTestAccess::WatchedKeys(*engine);
    // The list is an array of key codes ended by 0: 'a' becomes 65, the code of the A key, and '%'
    // is already 37.
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys[0], 65);
    EXPECT_EQ(keys[1], 37);
    EXPECT_EQ(keys[2], 0);

    HoldUntilSeen({65}, 0b01);
    EXPECT_TRUE(game->Keys().empty()); // nothing while held
    platform::SetKeyDown(65, false);
    // Waiting for the first report before the second key goes down fixes the order of the two
    // strokes.
    ASSERT_TRUE(WaitFor([&] { return !game->Keys().empty(); }));
    HoldUntilSeen({37}, 0b10);
    platform::SetKeyDown(37, false);
    ASSERT_TRUE(WaitFor([&] { return game->Keys().size() == 2; }));
    EXPECT_EQ(game->Keys(), (std::vector<wchar_t>{65, 37}));
}

TEST_F(GameEngineKeyboard, KeysReleasedInOnePassAreReportedInListOrder) {
    engine->SetWatchedKeys(String("&'(%")); // up, right, down, left
    // The list is 38, 39, 40, 37 at positions 0 to 3. Holding 38, 40 and 37 sets bits 0, 2 and 3,
    // which is 0b1101.
    HoldUntilSeen({37, 38, 40}, 0b1101);
    // The thread is held off during the releases so that one pass finds all three up. They go up
    // as 37, 40, 38, unlike the list, so the result 38, 40, 37 can come from list order alone.
    GameEngineTestAccess::WhileKeyboardHeld(*engine, [] {
        platform::SetKeyDown(37, false);
        platform::SetKeyDown(40, false);
        platform::SetKeyDown(38, false);
    });
    ASSERT_TRUE(WaitFor([&] { return game->Keys().size() == 3; }));
    EXPECT_EQ(game->Keys(), (std::vector<wchar_t>{38, 40, 37}));
}

TEST_F(GameEngineKeyboard, OnlyTheFirst32KeysArePolled) {
    std::wstring keys;
    // The 26 letters fill positions 0 to 25 and codes 160 to 165 fill 26 to 31, the last bit of a
    // 32-bit mask.
    for (wchar_t key = L'A'; key <= L'Z'; ++key) keys += key;
    for (wchar_t key = 160; key <= 166; ++key) keys += key; // entry 32, code 166, has no bit
    engine->SetWatchedKeys(String(keys.c_str()));
    const int last = GameEngineTestAccess::WatchedKeys(*engine)[32];
    ASSERT_EQ(last, 166);
    // Goes down before A, so by the time A's bit is set this key has been down for at least as
    // long.
    platform::SetKeyDown(last, true);
    HoldUntilSeen({65}, 0b1);
    GameEngineTestAccess::WhileKeyboardHeld(*engine, [&] {
        platform::SetKeyDown(last, false);
        platform::SetKeyDown(65, false);
    });
    ASSERT_TRUE(WaitFor([&] { return !game->Keys().empty(); }));
    EXPECT_EQ(game->Keys(), (std::vector<wchar_t>{65}));
}

TEST_F(GameEngineKeyboard, AnEmptyListReportsNothingAndAReplacedListKeepsBitPositions) {
    engine->SetWatchedKeys(String(""));
    // An empty list is still an array holding just its end mark, not a null pointer.
    ASSERT_NE(GameEngineTestAccess::WatchedKeys(*engine), nullptr);
    EXPECT_EQ(GameEngineTestAccess::WatchedKeys(*engine)[0], 0);
    engine->SetWatchedKeys(String("AB"));
    HoldUntilSeen({66}, 0b10);
    // The bit of position 1 now refers to the new list's second key.
    GameEngineTestAccess::WhileKeyboardHeld(*engine, [] { platform::SetKeyDown(66, false); });
    engine->SetWatchedKeys(String("XY"));
    ASSERT_TRUE(WaitFor([&] { return !game->Keys().empty(); }));
    // Y was not pressed at all: its bit was left set by B, and finding Y up with that bit set
    // counts as a release.
    EXPECT_EQ(game->Keys(), (std::vector<wchar_t>{L'Y'}));
}

TEST_F(GameEngineKeyboard, AKeyHeldBeforeItIsWatchedIsSeenWithoutAnotherKeyGoingDown) {
    // The thread sleeps while no watched key is held; a new list must wake it.
    platform::SetKeyDown('M', true);
    engine->SetWatchedKeys(String("M"));
    // M is the sole entry, so its bit makes the whole mask 1.
    ASSERT_TRUE(WaitFor([&] { return GameEngineTestAccess::KeyMask(*engine) == 1; }));
    platform::SetKeyDown('M', false);
    ASSERT_TRUE(WaitFor([&] { return !game->Keys().empty(); }));
    EXPECT_EQ(game->Keys(), (std::vector<wchar_t>{L'M'}));
}

class DestructionProbe : public AbstractGame {
public:
    explicit DestructionProbe(std::atomic<int>& strokeCount, bool& endedFirst)
        : strokes(strokeCount), threadEndedFirst(endedFirst) {}
    // Runs while the engine is being deleted, so Instance must still return that engine here. The
    // references point at locals of the test, which outlive the game.
    ~DestructionProbe() override {
        threadEndedFirst = !GameEngineTestAccess::KeyboardThreadJoinable(*GameEngine::Instance()) &&
                           !GameEngineTestAccess::KeyboardRunning(*GameEngine::Instance());
    }
    // Would be called on the keyboard thread, hence the atomic counter.
    void KeyStroke(wchar_t) override { ++strokes; }

private:
    std::atomic<int>& strokes;
    bool& threadEndedFirst;
};

TEST(GameEngineLifecycle, TheKeyboardThreadEndsBeforeTheGameIsDeletedAndAHeldKeyIsNeverReported) {
    platform::ReleaseAllKeys();
    std::atomic<int> strokes{0};
    bool threadEndedFirst = false;
    GameEngine* engine = GameEngine::Instance();
    engine->SetGame(new DestructionProbe(strokes, threadEndedFirst));
    engine->SetWatchedKeys(String("Q"));
    platform::SetKeyDown('Q', true);
    ASSERT_TRUE(WaitFor([&] { return GameEngineTestAccess::KeyMask(*engine) == 1; }));
    // Deleted with Q still held; the release that follows comes when no thread is left to notice
    // it, so the count stays 0.
    delete engine;
    platform::SetKeyDown('Q', false);
    EXPECT_TRUE(threadEndedFirst);
    EXPECT_EQ(strokes.load(), 0);
    // The singleton is gone: the next call makes a new engine.
    GameEngine* next = GameEngine::Instance();
    EXPECT_EQ(GameEngineTestAccess::Game(*next), nullptr);
    delete next;
}

// KeyStroke on the keyboard thread and the main thread's callbacks must never overlap: the game's
// plain fields are changed from both sides, and ThreadSanitizer reports any overlap.
class CountingGame : public AbstractGame {
public:
    // Between the two writes board does not match strokes, so a reader that got in there would see
    // a broken pair.
    void KeyStroke(wchar_t) override {
        ++strokes;
        board = strokes * 2;
    }
    int strokes = 0;
    int board = 0;
};

TEST(GameEngineLifecycle, KeyStrokesNeverRunDuringMainThreadCallbacks) {
    platform::ReleaseAllKeys();
    GameEngine* engine = GameEngine::Instance();
    auto* game = new CountingGame();
    engine->SetGame(game);
    engine->SetWatchedKeys(String("K"));
    std::atomic<bool> done{false};
    std::thread presser([&] {
        for (int i = 0; i < 8; ++i) {
            platform::SetKeyDown('K', true);
            // A little longer than the 16 ms between polls, so a press or a release is unlikely to
            // fall between two of them.
            std::this_thread::sleep_for(18ms);
            platform::SetKeyDown('K', false);
            std::this_thread::sleep_for(18ms);
        }
        done = true;
    });
    while (!done) {
        // Holds off KeyStroke for one pass of the loop, as a main-thread callback would. It is let
        // go at the end of the pass, so strokes can get in between.
        auto lock = GameEngineTestAccess::LockGame(*engine);
        // A consistent pair: a stroke never shows half done.
        EXPECT_EQ(game->board, game->strokes * 2);
        // Writes the value already there: the point is a write from this thread that would clash
        // with a stroke running at the same time.
        game->board = game->strokes * 2;
    }
    presser.join();
    // The last release may not have been polled when the presser ends, so this waits. One stroke
    // is enough, since a slow thread can miss presses.
    ASSERT_TRUE(WaitFor([&] {
        auto lock = GameEngineTestAccess::LockGame(*engine);
        return game->strokes >= 1;
    }));
    delete engine;
}

TEST(GameEngineSettings, TheDefaultConfigurationAndItsReplacement) {
    GameEngine* engine = GameEngine::Instance();
    AbstractGame defaults;
    // The base class writes its defaults straight to the engine singleton, so the local game need
    // not be given to SetGame.
    defaults.GameConfigure(nullptr);
    EXPECT_STREQ(engine->GetTitle().ToWideText(), L"Game Engine version 2_13 jan 2014");
    EXPECT_EQ(engine->GetIconId(), 1000);
    EXPECT_EQ(engine->GetSmallIconId(), 1001);
    EXPECT_EQ(engine->GetWidth(), 640);
    EXPECT_EQ(engine->GetHeight(), 480);
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_FALSE(engine->IsFrameLoopEnabled());
    EXPECT_TRUE(engine->IsVerticalSyncEnabled());
    delete engine;
}

TEST(GameEngineMessages, CaptionIsTheTitleOrNoTitleWhichThenSticks) {
    testing_support::MessageCapture capture;
    GameEngine* engine = GameEngine::Instance();
    engine->ShowMessage(String("first"));
    engine->ShowMessage(-5);
    // The largest 32-bit unsigned value, which would read -1 if it were passed on as a signed int.
    engine->ShowMessage(4294967295u);
    engine->ShowMessage(2.5);
    engine->SetTitle(String("Zumvo"));
    engine->ShowMessage(String("later"));
    const auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].caption, L"No Title");
    EXPECT_EQ(messages[0].text, L"first");
    EXPECT_EQ(messages[1].text, L"-5");
    EXPECT_EQ(messages[1].caption, L"No Title");
    EXPECT_EQ(messages[2].text, L"4294967295");
    // Compared with String's own conversion of 2.5, so this test does not fix the number of
    // decimals.
    EXPECT_EQ(messages[3].text, (String("") + 2.5).ToWideText());
    EXPECT_EQ(messages[4].caption, L"Zumvo");
    EXPECT_EQ(messages[0].kind, platform::MessageKind::Warning);
    delete engine;
}

} // namespace
