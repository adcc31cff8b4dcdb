/*
 * Checks how a caller keeps its list of listeners and walks through it, including listeners that
 * change the list or delete the caller in the middle of a notification. Recorders append their
 * label to one shared string, so its contents show both who was notified and in which order. Lists
 * are built with AddListener, run with NotifyListeners and compared with that string.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/events/Caller.h"

namespace {

// The smallest concrete caller. The type it reports is not looked at by these tests.
class Source : public Caller {
public:
    CallerType GetCallerType() const override { return CallerType::Button; }
};

// Holds a reference to the log, so the string has to outlive the recorder; the tests declare it
// first.
class Recorder : public Callable {
public:
    Recorder(std::string label, std::string& out) : name(std::move(label)), log(out) {}
    void HandleAction(Caller* caller) override {
        log += name;
        lastCaller = caller;
    }
    std::string name;
    std::string& log;
    Caller* lastCaller = nullptr;
};

TEST(Caller, AddAndRemoveKeepOrderAndRefuseDuplicatesAndNull) {
    std::string log;
    Source source;
    Recorder a("A", log), b("B", log), c("C", log);
    // The result tells whether there was anyone to notify: false for an empty list.
    EXPECT_FALSE(source.NotifyListeners());
    EXPECT_FALSE(source.AddListener(nullptr));
    EXPECT_TRUE(source.AddListener(&a));
    EXPECT_TRUE(source.AddListener(&b));
    EXPECT_TRUE(source.AddListener(&c));
    EXPECT_FALSE(source.AddListener(&a));
    EXPECT_TRUE(source.NotifyListeners());
    EXPECT_EQ(log, "ABC");
    EXPECT_EQ(a.lastCaller, &source);

    EXPECT_TRUE(source.RemoveListener(&b));
    EXPECT_FALSE(source.RemoveListener(&b));
    // Adding again after a removal appends at the end and does not restore the old place, so ABC
    // becomes ACB.
    EXPECT_TRUE(source.AddListener(&b));
    log.clear();
    source.NotifyListeners();
    EXPECT_EQ(log, "ACB");
}

TEST(Caller, ABaseCallableIgnoresNotificationsAndTheTypesKeepTheirValues) {
    Source source;
    // Callable can be used as it is, and a listener that does nothing still makes NotifyListeners
    // return true.
    Callable silent;
    EXPECT_TRUE(source.AddListener(&silent));
    EXPECT_TRUE(source.NotifyListeners());
    // Pins the numbers, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(CallerType::TextBox), 0);
    EXPECT_EQ(static_cast<int>(CallerType::Button), 1);
    EXPECT_EQ(static_cast<int>(CallerType::Timer), 2);
    EXPECT_EQ(static_cast<int>(CallerType::Audio), 3);
}

// A listener that changes the list while it is being notified.
class Rewirer : public Callable {
public:
    // Either pointer may be null, which skips that step.
    Rewirer(Caller& caller, Callable* added, Callable* removed) : source(caller), add(added), remove(removed) {}
    void HandleAction(Caller*) override {
        ++calls;
        if (add) source.AddListener(add);
        if (remove) source.RemoveListener(remove);
        // Removes itself too, so the second notification must leave its call count at 1.
        source.RemoveListener(this);
    }
    Caller& source;
    Callable* add;
    Callable* remove;
    int calls = 0;
};

// The list starts as rewirer, removed, kept. The first call turns it into kept, late while the
// walk is still under way, which gives K now and KL the next time.
TEST(Caller, ListenersMayChangeTheListDuringANotification) {
    std::string log;
    Source source;
    Recorder late("L", log), removed("R", log), kept("K", log);
    Rewirer rewirer(source, &late, &removed);
    source.AddListener(&rewirer);
    source.AddListener(&removed);
    source.AddListener(&kept);
    source.NotifyListeners();
    // The removed listener is skipped, the one added meanwhile waits for the next event.
    EXPECT_EQ(log, "K");
    EXPECT_EQ(rewirer.calls, 1);
    log.clear();
    source.NotifyListeners();
    EXPECT_EQ(log, "KL");
    EXPECT_EQ(rewirer.calls, 1);
}

} // namespace

namespace {

// A listener that destroys the source that notifies it.
class Destroyer : public Callable {
public:
    // Takes the pointer by reference, so setting it to null is visible in the test.
    explicit Destroyer(Caller*& owned) : source(owned) {}
    void HandleAction(Caller*) override {
        // NotifyListeners is still running on this object, so after a listener returns it may not
        // read its own members before knowing that it still exists.
        delete source;
        source = nullptr;
    }
    Caller*& source;
};

TEST(Caller, AListenerMayDestroyTheSourceAndTheRestAreNotReached) {
    std::string log;
    Caller* source = new Source();
    Recorder before("B", log), after("A", log);
    Destroyer destroyer(source);
    source->AddListener(&before);
    source->AddListener(&destroyer);
    source->AddListener(&after);
    // The result is true although the source is gone by the time it returns.
    EXPECT_TRUE(source->NotifyListeners());
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(log, "B");
}

} // namespace
