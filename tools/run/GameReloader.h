#pragma once
// The host's live reload: runs the game from its library and swaps in each new build of the library.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tools/run/GameLibrary.h"
#include "tools/run/LibraryWatcher.h"

class GameEngine;

/// Owns the loaded game library and its watcher. Between two frames, when the file has been replaced,
/// it loads the new build and, with the game held still, moves the game over: GameSave on the old game,
/// the old game deleted, the old library unloaded, the new game made and given the state with GameLoad
/// (GameBegin when nothing was saved or the state is rejected). A new build that does not load leaves
/// the old code running, with one line on standard error. Main thread.
class GameReloader {
public:
    /// Loads the library at `path`; null, with the cause in `error`, when it does not load.
    /// `reloadAtFrame`: in a driven run, the frame before which the run waits for the file's next version
    /// and swaps it in.
    static std::unique_ptr<GameReloader> Start(const std::string& path, std::optional<long long> reloadAtFrame,
                                               std::string& error);
    /// Unloads the library; the engine, and with it the game, must be gone.
    ~GameReloader();
    GameReloader(const GameReloader&) = delete;
    GameReloader& operator=(const GameReloader&) = delete;

    /// The game of the first library, for the engine to own.
    AbstractGame* CreateGame() const { return library->CreateGame(); }
    /// Between frames (GameEngine::SetBetweenFramesHook): swaps in a ready new version.
    void BetweenFrames(GameEngine& engine, long long frame);

private:
    GameReloader(std::string path, std::string folder, std::optional<long long> reloadAtFrame);
    /// Loads the version of the file now there and moves the game to it.
    void Swap(GameEngine& engine, const FileIdentity& version);
    /// The old game's state into the new game's; false when nothing carried over.
    static bool MoveGame(GameEngine& engine, const std::string& name, std::unique_ptr<GameLibrary>& library,
                         std::unique_ptr<GameLibrary> replacement);
    std::string NextCopyPath();

    const std::string path;
    const std::string name;   // the file's name, for messages
    const std::string folder; // private, for the copies
    const std::optional<long long> reloadAtFrame;
    int copies = 0;
    std::unique_ptr<GameLibrary> library;
    std::unique_ptr<LibraryWatcher> watcher;
    // Set by a swap: the next call between frames follows the new code's first frame.
    std::optional<long long> swappedFileTime; // the replaced file's modification time, in ns
};
