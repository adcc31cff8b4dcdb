/*
 * Keeps a running game on the newest build of its library. The watcher's callback only wakes the
 * main loop; BetweenFrames then takes the new version, Swap loads it and MoveGame carries the
 * state across while the engine holds the game still. Every load gets its own numbered copy in a
 * private folder, which goes when the reloader does. A swap also records the file's time, from
 * which the next BetweenFrames call reports the delay up to the first new frame.
 */
#include "tools/run/GameReloader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/GameEngine.h"
#include "engine/platform/PostedMessages.h"
#include "tools/run/Leftovers.h"

namespace {
constexpr auto kLongestWaitForBuild = std::chrono::seconds(60);
// Wakes a loop that sleeps for events; the engine's window procedure ignores it.
constexpr UINT kWakeMessage = 0;

// The system clock, not the steady one, because the result is compared with a file's modification
// time.
long long NanosecondsSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string MakePrivateFolder(std::string& error) {
    std::error_code ignored;
    // mkdtemp writes the name it chose over the six X's, so the string must be writable and
    // afterwards holds the folder's real path.
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "zumvo-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a private folder in " + std::filesystem::temp_directory_path(ignored).string();
        return {};
    }
    return pattern;
}
} // namespace

// The name is taken from the member path, which is declared first and so already set; the
// parameter has been moved from by then.
GameReloader::GameReloader(std::string file, std::string privateFolder, std::optional<long long> atFrame)
    : path(std::move(file)), name(std::filesystem::path(path).filename().string()), folder(std::move(privateFolder)),
      reloadAtFrame(atFrame) {}

std::unique_ptr<GameReloader> GameReloader::Start(const std::string& path, std::optional<long long> reloadAtFrame,
                                                  std::string& error) {
    // Taken before the load, so that a build replacing the file meanwhile differs from the
    // identity given to the watcher instead of passing for the one already running.
    const std::optional<FileIdentity> first = FileIdentity::Of(path);
    if (!first) {
        error = path + ": no such file";
        return nullptr;
    }
    std::string folder = MakePrivateFolder(error);
    if (folder.empty()) return nullptr;
    // From here the reloader owns the folder, so a failed load below removes it through the
    // destructor.
    std::unique_ptr<GameReloader> reloader(new GameReloader(path, std::move(folder), reloadAtFrame));
    reloader->library = GameLibrary::Load(path, reloader->NextCopyPath(), error);
    if (!reloader->library) {
        error = path + ": " + error;
        return nullptr;
    }
    // No swap happens in the callback. It only ends the loop's sleep, and the swap waits for the
    // next BetweenFrames call.
    reloader->watcher = std::make_unique<LibraryWatcher>(path, *first, [] {
        platform::PostMessageToMainThread({nullptr, kWakeMessage, 0, 0});
    });
    return reloader;
}

GameReloader::~GameReloader() {
    // The watcher goes first, so nothing looks for new builds during the teardown. The library
    // goes before the folder because its destructor removes its own copy; remove_all then also
    // clears copies of libraries that were kept loaded.
    watcher.reset();
    library.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// With a file named game.so the copies are 1-game.so, 2-game.so and so on. The number rises even
// when a load fails, so no name is used twice.
std::string GameReloader::NextCopyPath() {
    return (std::filesystem::path(folder) / (std::to_string(++copies) + "-" + name)).string();
}

void GameReloader::BetweenFrames(GameEngine& engine, long long frame) {
    // Must come before a further swap overwrites the time. A file modified at 5.000 s and a call
    // at 5.250 s give 250000000 ns, printed as 250.0 ms.
    if (swappedFileTime) {
        const long long since = NanosecondsSinceEpoch() - *swappedFileTime;
        std::printf("zumvo-run: the new code drew its first frame %.1f ms after %s was replaced\n", since / 1e6,
                    name.c_str());
        std::fflush(stdout);
        swappedFileTime.reset();
    }
    std::optional<FileIdentity> version;
    if (reloadAtFrame && frame == *reloadAtFrame) {
        std::printf("zumvo-run: frame %lld waits for a new %s\n", frame, name.c_str());
        // Flushed before the wait, so that whoever reads the output through a pipe learns that a
        // build is awaited.
        std::fflush(stdout);
        // Blocks the main thread, for this one frame only. If the time runs out, version stays
        // empty and no swap follows.
        version = watcher->WaitAndTake(kLongestWaitForBuild);
        if (!version) std::fprintf(stderr, "zumvo-run: no new %s came; the old code runs on\n", name.c_str());
    } else {
        version = watcher->Take();
    }
    if (version) Swap(engine, *version);
}

void GameReloader::Swap(GameEngine& engine, const FileIdentity& version) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    // The new build is loaded before anything of the old is touched, so that one that does not load
    // leaves the old code running as it was.
    std::unique_ptr<GameLibrary> replacement = GameLibrary::Load(path, NextCopyPath(), error);
    if (!replacement) {
        std::fprintf(stderr, "zumvo-run: %s: the new build does not load (%s); the old code runs on\n", name.c_str(),
                     error.c_str());
        return;
    }
    // A copy of the string, since MoveGame destroys the library that holds the original.
    const std::string oldCopy = library->GetCopyPath();
    const bool kept = MoveGame(engine, name, library, std::move(replacement));
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Asked of the process map because dlclose may succeed and still leave the code mapped.
    const bool unloaded = !GameLibrary::IsMapped(oldCopy);
    std::printf("zumvo-run: %s reloaded in %.1f ms, %s; the old code is %s\n", name.c_str(), took,
                kept ? "the state kept" : "started again from GameBegin", unloaded ? "unloaded" : "still mapped");
    std::fflush(stdout);
    // A copy still on disk was kept loaded on purpose (Leftovers said why).
    if (!unloaded && !std::filesystem::exists(oldCopy)) {
        std::fprintf(stderr,
                     "zumvo-run: %s: the old code could not be unloaded (a thread_local or a unique symbol "
                     "in it?); it stays mapped\n",
                     name.c_str());
    }
    swappedFileTime = version.modifiedNanoseconds;
    // Makes sure a frame of the new code follows even when the game is idle.
    engine.RequestRepaint();
}

bool GameReloader::MoveGame(GameEngine& engine, const std::string& name, std::unique_ptr<GameLibrary>& library,
                            std::unique_ptr<GameLibrary> replacement) {
    bool kept = false;
    engine.HoldGameStill([&] {
        GameState state;
        AbstractGame* const old = engine.GetGame();
        const bool saved = old != nullptr && old->GameSave(state);
        // Everything the old game made goes with it, before its code does; what it left behind is
        // cut loose from the old code, or keeps that code loaded.
        const std::vector<const Callable*> oldListeners = Leftovers::ListenersIn(*library);
        // The listeners had to be collected before this: finding them reads each one's type, which
        // a deleted object no longer has.
        engine.DeleteGame();
        const Leftovers left = Leftovers::Detach(*library, oldListeners);
        if (const std::string line = left.Describe(name); !line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
        // Must precede the assignment below, which runs the old library's destructor, where the
        // flag is read.
        if (left.KeepsCodeLoaded()) library->KeepLoaded();
        library = std::move(replacement);
        AbstractGame* const game = library->CreateGame();
        engine.SetGame(game);
        // When nothing was saved, GameLoad is not called at all. The new game is already set in
        // the engine, whichever of GameLoad and GameBegin runs.
        kept = saved && game->GameLoad(state);
        if (!kept) game->GameBegin();
    });
    return kept;
}
