// The headless event source: the script's input and the posted messages in one queue, in the order
// they arrived, translated as the desktop's event source translates SDL's events.
#include "engine/platform/headless/HeadlessEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/KeyTable.h"
#include "engine/platform/SyntheticInput.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/Window.h"

namespace platform {
// Found by the comparisons of message lists (argument-dependent lookup).
inline bool operator==(const PostedMessage& a, const PostedMessage& b) {
    // Compares the four fields that these tests fill in, so whole lists of messages can be checked
    // in one expectation.
    return a.target == b.target && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

// Lets GoogleTest show a readable message in a failure. The handle is shown just as null or not,
// since its value says nothing to a reader.
inline void PrintTo(const PostedMessage& m, std::ostream* out) {
    *out << "{" << (m.target == nullptr ? "null" : "window") << ", " << m.message << ", " << m.wParam << ", "
         << m.lParam << "}";
}
} // namespace platform

namespace {

using platform::PostedMessage;

// One drain, as the engine's loop makes it: Poll until it returns false.
std::vector<PostedMessage> Drain(platform::EventSource& source) {
    // A drain ends when Poll returns false or a quit arrives. The quit is taken from the queue but
    // not returned, so a test that needs to see it polls by hand.
    std::vector<PostedMessage> taken;
    PostedMessage message{};
    while (source.Poll(message) && message.message != WM_QUIT) taken.push_back(message);
    return taken;
}

// Drains until one drain gives nothing.
void DrainAll(platform::EventSource& source) {
    // One drain may leave work for the next, as the window's start does with its activation and
    // its first paint, so this goes on until a drain comes back empty.
    while (!Drain(source).empty()) {
    }
}

class HeadlessEventsTest : public ::testing::Test {
protected:
    // Takes the activation and the first paint out of the way, so the tests start from an empty
    // queue.
    void SetUp() override { DrainAll(events); }
    // The key table is shared by the whole process, so a key left down here would show up in the
    // next test.
    void TearDown() override { platform::ReleaseAllKeys(); }

    HWND Handle() const { return window.GetHandle(); }

    platform::HeadlessWindow window{{"Events", 200, 100, {}}};
    // Declared after the window because it is built on it; members are destroyed in reverse order,
    // so the window also outlives its events.
    platform::HeadlessEvents events{window, nullptr};
};

TEST(HeadlessEvents, TheWindowStartsActiveAndIsPaintedInTheNextDrain) {
    platform::HeadlessWindow window({"Start", 50, 40, {}});
    platform::HeadlessEvents events(window, nullptr);
    const HWND handle = window.GetHandle();
    EXPECT_EQ(Drain(events), (std::vector<PostedMessage>{{handle, WM_ACTIVATE, WA_ACTIVE, 0}}));
    // The paint does not come in the same drain as the activation, which a loop that draws between
    // drains would notice.
    EXPECT_EQ(Drain(events), (std::vector<PostedMessage>{{handle, WM_PAINT, 0, 0}}));
    EXPECT_TRUE(Drain(events).empty());
}

TEST_F(HeadlessEventsTest, ScriptInputAndPostsFromAnyThreadComeOutInTheOrderTheyArrived) {
    const auto input = events.MakeSyntheticInput();
    ASSERT_TRUE(input->Key('A', true));
    // The thread is joined at once, which fixes the place of its post between the key and the
    // text; the order under test would otherwise depend on scheduling.
    std::thread([] { EXPECT_TRUE(platform::PostMessageToMainThread({nullptr, WM_USER + 1, 5, 6})); }).join();
    // The last two bytes are the UTF-8 form of one character, so the text gives two WM_CHAR
    // messages, the second with the code 0xE9.
    input->Text("h\xC3\xA9");
    input->MouseMove(10, 20);
    input->MouseButton(true, true);
    events.Post({nullptr, WM_USER + 2, 0, 0});
    input->Wheel(2);
    input->MouseButton(true, false);
    ASSERT_TRUE(input->Key('A', false));
    input->Close();

    const HWND w = Handle();
    // The x is in the low word and the y in the high word. Buttons and the wheel are given no
    // position of their own, so their messages repeat that of the last move.
    const LPARAM at = MAKELPARAM(10, 20);
    // The flags show the state after each event: the press carries MK_LBUTTON, the release does
    // not. Two wheel notches of 120 put 240 into the high word, with the button still held in the
    // low word.
    EXPECT_EQ(Drain(events), (std::vector<PostedMessage>{{w, WM_KEYDOWN, 'A', 0},
                                                         {nullptr, WM_USER + 1, 5, 6},
                                                         {w, WM_CHAR, L'h', 1},
                                                         {w, WM_CHAR, 0xE9, 1},
                                                         {w, WM_MOUSEMOVE, 0, at},
                                                         {w, WM_LBUTTONDOWN, MK_LBUTTON, at},
                                                         {nullptr, WM_USER + 2, 0, 0},
                                                         {w, WM_MOUSEWHEEL, (240u << 16) | MK_LBUTTON, at},
                                                         {w, WM_LBUTTONUP, 0, at},
                                                         {w, WM_KEYUP, 'A', 0},
                                                         {w, WM_DESTROY, 0, 0}}));
}

TEST_F(HeadlessEventsTest, PaintRequestsWaitAsOneAndTheQuitComesAfterEverythingQueued) {
    events.Invalidate();
    events.Invalidate();
    // The quit is asked for before WM_USER is posted, yet must come out after it: it waits until
    // the queue is empty.
    events.PostQuit(7);
    events.Post({nullptr, WM_USER, 0, 0});
    PostedMessage message{};
    // Polled by hand instead of through Drain, so that the quit message is still in hand for the
    // checks on its exit code and target.
    std::vector<UINT> order;
    while (events.Poll(message) && message.message != WM_QUIT) order.push_back(message.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_PAINT, WM_USER}));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(message.target, nullptr);
    // Once the paint was taken, a new request queues a new one.
    events.Invalidate();
    // Had the flag of the waiting paint not been cleared when the paint was taken, this request
    // would be swallowed and Poll would find nothing.
    ASSERT_TRUE(events.Poll(message));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
}

TEST_F(HeadlessEventsTest, WaitReturnsForAMessagePostedOnAnotherThread) {
    // An empty drain leaves the end of a drain behind, which is not what Wait waits for. The post comes
    // after it (a post before it would be drained, and Wait would wait for nothing): before Wait blocks
    // or while it does, as the other thread's start falls.
    EXPECT_TRUE(Drain(events).empty());
    std::thread poster([] { platform::PostMessageToMainThread({nullptr, WM_USER + 3, 0, 0}); });
    events.Wait();
    // Joined after Wait and not before, so that the post can really fall while this thread is
    // blocked.
    poster.join();
    PostedMessage message{};
    ASSERT_TRUE(events.Poll(message));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 3));
}

TEST(HeadlessEvents, KeysLeaveTheKeyTableAsTheyLeftIt) {
    platform::HeadlessWindow window({"Keys", 50, 40, {}});
    platform::HeadlessEvents events(window, nullptr);
    const auto input = events.MakeSyntheticInput();
    input->Key(VK_RSHIFT, true);
    DrainAll(events);
    EXPECT_TRUE(platform::IsKeyDown(VK_RSHIFT));
    // The right shift key also sets the code shared by both shift keys, and its release below must
    // clear that shared code again.
    EXPECT_TRUE(platform::IsKeyDown(VK_SHIFT));
    input->Key(VK_RSHIFT, false);
    DrainAll(events);
    EXPECT_FALSE(platform::IsKeyDown(VK_SHIFT));
    // A code that stands for no key is refused by the return value.
    EXPECT_FALSE(input->Key(0xFF, true)) << "no key has code 255";
}

// The same made-up input and posts through both event sources: a headless run sees what a desktop run
// sees, drain by drain. `during` runs in the first drain, after its first message.
struct Feed {
    std::function<void(platform::SyntheticInput&)> before;
    // May be left empty; Record tests it before the call, since calling an empty std::function
    // throws.
    std::function<void(platform::SyntheticInput&)> during;
};

using Drains = std::vector<std::vector<PostedMessage>>;

// Feeds one source and returns its messages grouped by drain, up to the first empty drain. The
// grouping matters as much as the order: a message that slips into an earlier drain makes two
// records differ.
Drains Record(platform::EventSource& source, HWND window, const Feed& feed) {
    DrainAll(source); // the window's own start
    const auto input = source.MakeSyntheticInput();
    feed.before(*input);
    Drains drains;
    PostedMessage message{};
    for (bool first = true;; first = false) {
        std::vector<PostedMessage> drain;
        while (source.Poll(message) && message.message != WM_QUIT) {
            // The two sources have windows with different handles, so the window's own is replaced
            // by null to let the records compare equal. A message for the window and a post
            // without a target then look alike in this field.
            if (message.target == window) message.target = nullptr;
            drain.push_back(message);
            // Runs while the first drain is still going on, so whatever it adds arrives before
            // Poll has returned false.
            if (first && drain.size() == 1 && feed.during) feed.during(*input);
        }
        if (drain.empty()) break;
        drains.push_back(drain);
    }
    // Both runs use the same key table, and a key the feed left down would change the second one.
    platform::ReleaseAllKeys();
    return drains;
}

Drains ThroughDesktop(const Feed& feed) {
    std::string error;
    auto window = platform::Window::Create({"Desktop", 200, 100, {}}, error);
    if (!window) {
        // A missing window is reported as a failure here; the empty record returned then fails the
        // caller's check for messages as well.
        ADD_FAILURE() << error;
        return {};
    }
    platform::EventPump pump(*window);
    return Record(pump, window->GetHandle(), feed);
}

Drains ThroughHeadless(const Feed& feed) {
    platform::HeadlessWindow window({"Headless", 200, 100, {}});
    platform::HeadlessEvents events(window, nullptr);
    return Record(events, window.GetHandle(), feed);
}

// The two parameters differ, so a source that swapped them would be caught.
void Post(UINT message) { platform::PostMessageToMainThread({nullptr, message, 1, 2}); }

TEST(HeadlessEvents, TheSameInputGivesTheSameMessagesInTheSameDrainsAsOnTheDesktop) {
    const std::vector<std::pair<std::string, Feed>> cases = {
        {"sided modifiers and their shared codes",
         {[](platform::SyntheticInput& in) {
              // Mixes the shared shift and control codes with sided ones and overlaps their
              // presses, so that the translation of a key is compared while other modifiers are
              // held.
              in.Key(VK_SHIFT, true);
              in.Key(VK_RCONTROL, true);
              in.Key('Z', true);
              in.Key(VK_SHIFT, false);
              in.Key(VK_LMENU, true);
              in.Key(VK_RCONTROL, false);
              in.Key(VK_LMENU, false);
              in.Key('Z', false);
          },
          {}}},
        {"text longer than one event, cut between characters",
         {[](platform::SyntheticInput& in) {
              // The text is 50 characters but 54 bytes in UTF-8: the arrow takes three bytes and
              // each accented letter two, so a cut made by counting bytes could split a character.
              in.Text("Zumvo \xE2\x86\x92 " + std::string(40, 'x') + "\xC3\xA9\xC3\xA9");
          },
          {}}},
        {"mouse flags with buttons and modifiers held",
         {[](platform::SyntheticInput& in) {
              in.MouseMove(3, 4);
              in.Key(VK_CONTROL, true);
              in.MouseButton(false, true);
              // The move comes with a button and the control key down, so its flags have to show
              // both.
              in.MouseMove(150, 90);
              in.Wheel(-3);
              in.MouseButton(true, true);
              // 400 notches of 120 make 48000, more than the 32767 a signed high word can hold, so
              // the handling of such a turn is compared too.
              in.Wheel(400);
              in.MouseButton(false, false);
              in.Key(VK_CONTROL, false);
              in.MouseButton(true, false);
              in.MouseMove(0, 0);
          },
          {}}},
        {"posts among the input, and input and posts made during a drain wait for the next one",
         {[](platform::SyntheticInput& in) {
              in.Key('A', true);
              Post(WM_USER + 1);
              in.Text("ab");
              Post(WM_USER + 2);
              // The close request goes in last, behind the keys, text and posts, and has to keep
              // that place in both records.
              in.Close();
          },
          [](platform::SyntheticInput& in) {
              // Post, key and post from another thread are added while the first drain runs; the
              // join keeps the last of them in a fixed place.
              Post(WM_USER + 3);
              in.Key('A', false);
              std::thread([] { Post(WM_USER + 4); }).join();
          }}},
    };
    for (const auto& [name, feed] : cases) {
        const Drains desktop = ThroughDesktop(feed);
        // Two empty records would compare equal, so the desktop run must first be shown to have
        // given messages.
        EXPECT_FALSE(desktop.empty()) << name;
        EXPECT_EQ(ThroughHeadless(feed), desktop) << name;
    }
}

} // namespace
