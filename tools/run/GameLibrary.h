#pragma once
// One loaded copy of a game library: the entry points that ZUMVO_GAME gives it, and its unloading.

#include <memory>
#include <string>

class AbstractGame;

/// A game library loaded from a private copy, so that the file the build rewrites is never mapped and
/// every load is a new one (the loader would hand back the cached handle of a name it knows). Unloaded
/// (and the copy removed) when destroyed; every game it made must be deleted before. Main thread.
class GameLibrary {
public:
    /// Copies `path` to `copyPath` and loads the copy. Null, with the cause in `error`, when the file
    /// cannot be read, is not a whole shared library, does not load, or lacks ZUMVO_GAME's entry points
    /// of this engine's game interface.
    static std::unique_ptr<GameLibrary> Load(const std::string& path, const std::string& copyPath, std::string& error);

    ~GameLibrary();
    GameLibrary(const GameLibrary&) = delete;
    GameLibrary& operator=(const GameLibrary&) = delete;

    /// A new game object of the library's game class; the caller owns it.
    AbstractGame* CreateGame() const { return create(); }
    /// The private copy the code runs from.
    const std::string& GetCopyPath() const { return copyPath; }

    /// Whether the address lies in this library's code or data.
    bool Owns(const void* address) const;
    /// The library is never unloaded: something of its code outlived its game.
    void KeepLoaded() { keepLoaded = true; }

    /// Whether the file at `path` is mapped into this process (/proc/self/maps).
    static bool IsMapped(const std::string& path);

private:
    using CreateFunction = AbstractGame* (*)();
    GameLibrary(void* loaded, std::string copy, CreateFunction entry)
        : handle(loaded), copyPath(std::move(copy)), create(entry) {}

    void* handle;
    std::string copyPath;
    CreateFunction create;
    bool keepLoaded = false;
};
