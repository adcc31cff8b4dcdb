// Protocol errors under SDL's X11 video, on a real X server: an event sent to a window that is gone
// passes without a trace, every other error still reaches the handler the program had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/sdl/Window.h"
#include "tests/e2e/XvfbSession.h"

#include <X11/Xlib.h>

namespace {

using e2e::XvfbSession;

// The core protocol's MapWindow request (X_MapWindow; Xproto.h clashes with the engine's BOOL).
constexpr int kMapWindowRequest = 8;

std::vector<int> reachedRequests; // the major request code of each error that reached RecordError

int RecordError(Display*, XErrorEvent* error) {
    reachedRequests.push_back(error->request_code);
    return 0;
}

// The id of a window this connection made and destroyed: it names no window any more.
::Window GoneWindow(Display* display) {
    const ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

// The two requests on a gone window: a sent message (as SDL's wake-up is), then a map, a real fault.
void SendThenMap(Display* display, ::Window gone) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.message_type = XInternAtom(display, "ZUMVO_TEST_MESSAGE", False);
    event.xclient.format = 8;
    XSendEvent(display, gone, False, NoEventMask, &event);
    XMapWindow(display, gone);
    XSync(display, False);
}

// Points this process at the session's server, on SDL's X11 video.
void UseServer(const XvfbSession& session) {
    for (const auto& [name, value] : session.ClientEnvironment()) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
}

std::unique_ptr<platform::Window> OpenWindow() {
    std::string error;
    auto window = platform::Window::Create({"Filter", 64, 48, {}}, error);
    if (!window) std::fprintf(stderr, "no window: %s\n", error.c_str());
    return window;
}

// While SDL's video runs (its own handler passes errors on) and after it ended (it has put back the
// handler it found), the errors on a gone window that reach the handler installed before the window.
// Exits 0 when exactly the two maps reached it.
[[noreturn]] void ExitWithErrorsAroundSdl(const XvfbSession& session) {
    UseServer(session);
    XSetErrorHandler(&RecordError);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) std::exit(100);
    const ::Window gone = GoneWindow(display);
    {
        const auto window = OpenWindow();
        if (!window) std::exit(101);
        SendThenMap(display, gone);
    }
    SendThenMap(display, gone);
    XCloseDisplay(display);
    for (const int request : reachedRequests) std::fprintf(stderr, "reached: request %d\n", request);
    std::exit(reachedRequests == std::vector<int>{kMapWindowRequest, kMapWindowRequest} ? 0 : 1);
}

// Without a handler of the program's own, the map on a gone window meets Xlib's default handler.
[[noreturn]] void ExitByAFaultWhileSdlRuns(const XvfbSession& session) {
    UseServer(session);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) std::exit(100);
    const ::Window gone = GoneWindow(display);
    const auto window = OpenWindow();
    if (!window) std::exit(101);
    SendThenMap(display, gone);
    std::exit(0);
}

class X11ErrorFilter : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbSession::ToolsInstalled()) GTEST_SKIP() << "Xvfb or the X tools are not installed";
        std::string error;
        session = XvfbSession::Start(320, 240, false, error);
        ASSERT_TRUE(session) << error;
        // The child must share the server this process started, and start nothing of its own.
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    std::unique_ptr<XvfbSession> session;
};

TEST_F(X11ErrorFilter, AnEventForAGoneWindowIsDroppedWhileSdlRunsAndAfterItsVideoEnded) {
    EXPECT_EXIT(ExitWithErrorsAroundSdl(*session), ::testing::ExitedWithCode(0), "");
}

TEST_F(X11ErrorFilter, EveryOtherErrorStillEndsTheProgramAsXlibDoes) {
    EXPECT_EXIT(ExitByAFaultWhileSdlRuns(*session), ::testing::ExitedWithCode(1),
                "X Error of failed request: +BadWindow[^\n]*\n +Major opcode of failed request: +8 ");
}

} // namespace
