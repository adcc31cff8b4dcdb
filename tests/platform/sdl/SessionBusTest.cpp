/*
 * Checks how a D-Bus session bus is judged reachable, and what happens to the process's
 * environment when it is not. The fixture builds one folder for each situation below a scratch
 * folder. The first test passes them straight to the decision, so it does not depend on the
 * machine's own settings. The second sets real environment variables, and there PATH, address and
 * runtime folder must be in place before the call that reads them.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/sdl/SessionBus.h"

namespace {

namespace fs = std::filesystem;
using platform::SessionBus;

// A scratch folder with a user bus socket, a plain file named like one, and a dbus-launch.
class SessionBusFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("zumvo-bus-" + std::to_string(getpid()));
        fs::create_directories(root / "with-socket");
        fs::create_directories(root / "with-file");
        fs::create_directories(root / "launcher");
        fs::create_directories(root / "empty");
        std::ofstream(root / "with-file" / "bus") << "not a socket";
        const fs::path launcher = root / "launcher" / "dbus-launch";
        std::ofstream(launcher) << "#!/bin/sh\n";
        // A newly written file is not executable; this gives it the permissions a program in PATH
        // has.
        fs::permissions(launcher, fs::perms::owner_all);
        listening = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listening, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (root / "with-socket" / "bus").string();
        // A socket address holds its path in a small fixed array. The length must be strictly
        // below its size to leave room for the terminating zero that the copy below writes.
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        // Binding is what creates the socket file. No listen follows, so a connection would be
        // refused: the expected answer rests on the file being a socket, not on a bus replying.
        ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override {
        // SetUp may stop before the socket exists, and TearDown runs even then.
        if (listening >= 0) close(listening);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string Folder(const char* name) const { return (root / name).string(); }

    fs::path root;
    int listening = -1;
};

TEST_F(SessionBusFolders, IsReachableThroughAnAddressTheUserSocketOrTheLauncherOnly) {
    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::optional<std::string> runtimeFolder;
        std::optional<std::string> path;
        bool reachable;
    };
    const std::string empty = Folder("empty");
    // An address is enough by itself, but an empty one counts as none. The last PATH has an empty
    // entry between its two colons, which must not pass for a launcher.
    const Case cases[] = {
        {"an address", "unix:path=/run/user/1000/bus", std::nullopt, empty, true},
        {"an empty address and nothing else", "", std::nullopt, empty, false},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt, false},
        {"the user's socket", std::nullopt, Folder("with-socket"), empty, true},
        {"a plain file where the socket would be", std::nullopt, Folder("with-file"), empty, false},
        {"a runtime folder without a socket", std::nullopt, empty, empty, false},
        {"dbus-launch in PATH", std::nullopt, std::nullopt, empty + ":" + Folder("launcher"), true},
        {"no dbus-launch in PATH", std::nullopt, empty, empty + "::" + Folder("with-file"), false},
    };
    for (const Case& test : cases) {
        // A null pointer stands for an unset variable, as with getenv, and differs from an empty
        // one. The parameter has to be a reference: the returned pointer leads into the string
        // held by the case, and a copy would be gone by the time it is used.
        const auto text = [](const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; };
        EXPECT_EQ(SessionBus::CanBeReached(text(test.address), text(test.runtimeFolder), text(test.path)),
                  test.reachable)
            << test.name;
    }
}

// The process's own environment: a found bus is left alone, a missing one is disabled.
TEST_F(SessionBusFolders, OnlyAMissingBusIsDisabled) {
    const char* savedPath = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may become invalid once setenv replaces
    // the variable.
    const std::string path = savedPath != nullptr ? savedPath : "";
    // Hides a dbus-launch installed on the machine, so that only the runtime folder decides the
    // two calls below.
    setenv("PATH", Folder("empty").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", Folder("with-socket").c_str(), 1);
    SessionBus::AvoidNeedlessStart();
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);

    // With the socket gone as well, no way to a bus is left, and the same call must now set the
    // address.
    setenv("XDG_RUNTIME_DIR", Folder("empty").c_str(), 1);
    SessionBus::AvoidNeedlessStart();
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_NE(address, nullptr);
    EXPECT_STREQ(address, "disabled:");
    setenv("PATH", path.c_str(), 1);
}

} // namespace
