#include "tests/e2e/XvfbSession.h"

#include <signal.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace e2e {

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the window manager's start-up command prints once the window manager is ready.
constexpr const char* kReadyLine = "zumvo-window-manager-ready";
// A session bus address that libdbus and GLib refuse at once, without starting a bus.
constexpr const char* kNoSessionBus = "disabled:";

// The integer after `label` in a tool's output, or nothing.
std::optional<int> NumberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return std::nullopt;
    std::istringstream rest(text.substr(at + label.size()));
    int value = 0;
    if (!(rest >> value)) return std::nullopt;
    return value;
}
} // namespace

Environment PresentPathEnvironment(const std::string& path) {
    Environment changes{{"ZUMVO_PRESENT", path}};
    if (path == "renderer") {
        // A later option overrides an earlier one of the same name.
        const char* asan = std::getenv("ASAN_OPTIONS");
        changes["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    }
    return changes;
}

std::uint32_t Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

bool XvfbSession::ToolsInstalled() {
    for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "xprop", "import"}) {
        if (!IsInstalled(tool)) return false;
    }
    return true;
}

std::unique_ptr<XvfbSession> XvfbSession::Start(int width, int height, bool windowManager, std::string& error) {
    std::unique_ptr<XvfbSession> session(new XvfbSession());
    session->screenWidth = width;
    session->screenHeight = height;
    // -displayfd: the server picks a free display and writes its number once it accepts clients.
    // -noreset: by default the server resets whenever its last client leaves, and a program that connects
    // during the reset (after a tool's query, or its own first probe of the display) is refused or cut
    // off: "cannot open the window" on a loaded machine.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    session->server =
        Process::Start({"Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", screen});
    if (!session->server || !session->server->WaitForLine("\n", 10s)) {
        error = "Xvfb did not start";
        return nullptr;
    }
    std::string number = session->server->Output();
    number.erase(number.find_last_not_of(" \r\n") + 1);
    session->display = ":" + number;
    if (windowManager) {
        if (!session->StartWindowManager(error)) return nullptr;
        session->managed = true;
    }
    return session;
}

bool XvfbSession::StartWindowManager(std::string& error) {
    // Under load openbox now and then fails to open a display that has just come up, and exits; the
    // display itself is fine, so it is started again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        windowManager = Process::Start({"openbox", "--sm-disable", "--startup", std::string("echo ") + kReadyLine},
                                       ClientEnvironment());
        if (!windowManager) {
            error = "openbox could not be run";
            return false;
        }
        // openbox announces itself on the root window early in its start-up, but a window mapped before
        // the start-up is over is never managed: its map request is lost and the window never appears
        // (SDL then waits for it forever). The start-up command runs once openbox is ready.
        if (windowManager->WaitForLine(kReadyLine, 20s) && WaitForWindowManager(5s)) return true;
        if (windowManager->Running()) {
            error = "openbox did not start within 20 s";
            return false;
        }
    }
    error = "openbox exited at start";
    return false;
}

XvfbSession::~XvfbSession() {
    // The window manager first, so that the server does not outlive it by a failure of its own.
    for (auto* process : {&windowManager, &server}) {
        if (*process) (*process)->EndGroup(2s);
    }
}

bool XvfbSession::WaitForWindowManager(std::chrono::milliseconds limit) const {
    const auto deadline = Clock::now() + TimeLimit(limit);
    while (Clock::now() < deadline) {
        const auto answer = Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        if (answer && answer->find("window id") != std::string::npos) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

Environment XvfbSession::ClientEnvironment() const {
    // No session bus: a library that finds none would start one itself (fork, exec), a daemon that
    // outlives the test and, under the sanitizers, a fork that can deadlock.
    return {{"DISPLAY", display},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"DBUS_SESSION_BUS_ADDRESS", kNoSessionBus}};
}

std::optional<Process> XvfbSession::Launch(const std::vector<std::string>& arguments) const {
    return Process::Start(arguments, ClientEnvironment());
}

std::optional<Process> XvfbSession::Launch(const std::vector<std::string>& arguments,
                                           const Environment& changes) const {
    Environment environment = ClientEnvironment();
    for (const auto& [name, value] : changes) environment[name] = value;
    return Process::Start(arguments, environment);
}

std::optional<std::string> XvfbSession::Tool(const std::vector<std::string>& arguments) const {
    return RunCommand(arguments, ClientEnvironment());
}

std::optional<WindowGeometry> XvfbSession::FindWindow(const std::string& title, std::chrono::milliseconds limit) const {
    const auto deadline = Clock::now() + TimeLimit(limit);
    while (Clock::now() < deadline) {
        if (const auto found = Tool({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"})) {
            std::istringstream ids(*found);
            std::string id;
            if (ids >> id) {
                if (auto geometry = Geometry(id)) return geometry;
            }
        }
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

std::optional<WindowGeometry> XvfbSession::Geometry(const std::string& id) const {
    const auto info = Tool({"xwininfo", "-id", id});
    if (!info) return std::nullopt;
    const auto x = NumberAfter(*info, "Absolute upper-left X:");
    const auto y = NumberAfter(*info, "Absolute upper-left Y:");
    const auto width = NumberAfter(*info, "Width:");
    const auto height = NumberAfter(*info, "Height:");
    if (!x || !y || !width || !height) return std::nullopt;
    return WindowGeometry{id, *x, *y, *width, *height};
}

FrameExtents XvfbSession::Frame(const std::string& id) const {
    const auto answer = Tool({"xprop", "-id", id, "_NET_FRAME_EXTENTS"});
    FrameExtents frame;
    if (!answer) return frame;
    const std::size_t at = answer->find('=');
    if (at == std::string::npos) return frame;
    std::string values = answer->substr(at + 1);
    for (char& c : values) {
        if (c == ',') c = ' ';
    }
    std::istringstream numbers(values);
    numbers >> frame.left >> frame.right >> frame.top >> frame.bottom;
    return frame;
}

bool XvfbSession::Focus(const std::string& id) const {
    // A window manager decides about the focus itself and is asked to; a bare server just sets it.
    return Tool({"xdotool", managed ? "windowactivate" : "windowfocus", "--sync", id}).has_value();
}

bool XvfbSession::HoldKey(const std::string& key, std::chrono::milliseconds held) const {
    const std::string seconds = std::to_string(static_cast<double>(held.count()) / 1000.0);
    return Tool({"xdotool", "keydown", key, "sleep", seconds, "keyup", key}).has_value();
}

bool XvfbSession::CloseWithAltF4(const std::string& id) const {
    // The keys go again after a second, whatever the machine; the window may take longer to go.
    const auto deadline = Clock::now() + TimeLimit(3s);
    auto nextKeys = Clock::now();
    int sent = 0;
    while (Clock::now() < deadline) {
        if (sent < 3 && Clock::now() >= nextKeys) {
            if (!Key("alt+F4")) return false;
            ++sent;
            nextKeys = Clock::now() + 1s;
        }
        if (!Tool({"xwininfo", "-id", id})) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool XvfbSession::Key(const std::string& keys) const { return Tool({"xdotool", "key", keys}).has_value(); }

std::optional<Screenshot> XvfbSession::Capture() const {
    const auto bytes = Tool({"import", "-window", "root", "-depth", "8", "rgb:-"});
    const std::size_t expected = static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight) * 3;
    if (!bytes || bytes->size() != expected) return std::nullopt;
    Screenshot shot{screenWidth, screenHeight, std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
    return shot;
}

void XvfbSession::SaveScreen(const std::string& path) const { Tool({"import", "-window", "root", path}); }

} // namespace e2e
