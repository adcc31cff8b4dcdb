#pragma once
// What of a game outlived it: event sources (Timers, Buttons, TextBoxes, Audio) the game made and did
// not delete, still pointing into the code about to be unloaded.

#include <string>
#include <vector>

class Callable;
class GameLibrary;

/// Found in two steps around the deletion of the old game. Main thread, with the game held still.
class Leftovers {
public:
    /// Before the game is deleted: every listener, of every live event source, whose class is in
    /// `library`. Read now, while those listeners still exist.
    static std::vector<const Callable*> ListenersIn(const GameLibrary& library);
    /// After the game was deleted, before `library` is unloaded: removes `listeners` from every event
    /// source that still exists, and counts the sources whose own class is in `library`.
    static Leftovers Detach(const GameLibrary& library, const std::vector<const Callable*>& listeners);

    /// Whether an event source of a class in the old code is still alive: its code must stay loaded.
    bool KeepsCodeLoaded() const { return sourcesOfOldClasses > 0; }
    /// One line for standard error, naming the library; empty when nothing outlived the game.
    std::string Describe(const std::string& library) const;

private:
    int listenersRemoved = 0;
    int sourcesOfOldClasses = 0;
    std::string kinds; // the kinds of the sources found, e.g. "Timer, Button"
};
