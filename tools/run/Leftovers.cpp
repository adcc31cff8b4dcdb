/*
 * Cuts the ties between event sources that are still alive and the code of an old game. The work
 * has two steps around the game's deletion: ListenersIn notes the game's listeners while they
 * exist, and Detach afterwards removes those from the surviving sources and counts the sources
 * whose own class is in the old library.
 */
#include "tools/run/Leftovers.h"

#include <algorithm>
#include <typeinfo>

#include "engine/events/Caller.h"
#include "tools/run/GameLibrary.h"

namespace {
const char* KindName(CallerType type) {
    switch (type) {
    case CallerType::TextBox:
        return "TextBox";
    case CallerType::Button:
        return "Button";
    case CallerType::Timer:
        return "Timer";
    case CallerType::Audio:
        return "Audio";
    }
    return "event source";
}
} // namespace

std::vector<const Callable*> Leftovers::ListenersIn(const GameLibrary& library) {
    std::vector<const Callable*> found;
    Caller::ForEachLive([&](Caller& source) {
        for (const Callable* listener : source.GetListeners()) {
            // The type information of a listener's actual class lies in the library that defines
            // it, so its address shows whose code it is. A listener on several sources is listed
            // once.
            if (library.Owns(&typeid(*listener)) && std::find(found.begin(), found.end(), listener) == found.end())
                found.push_back(listener);
        }
    });
    return found;
}

Leftovers Leftovers::Detach(const GameLibrary& library, const std::vector<const Callable*>& listeners) {
    Leftovers left;
    Caller::ForEachLive([&](Caller& source) {
        bool involved = false;
        for (const Callable* listener : listeners) {
            // Only compared, never used: the listener may be gone with the game.
            if (source.RemoveListener(const_cast<Callable*>(listener))) {
                // Counted per source: one listener still attached to two sources adds two.
                ++left.listenersRemoved;
                involved = true;
            }
        }
        // Such a source cannot be cut loose, as its own virtual functions are in the old code.
        if (library.Owns(&typeid(source))) {
            ++left.sourcesOfOldClasses;
            involved = true;
        }
        if (involved) {
            const std::string kind = KindName(source.GetCallerType());
            // A plain text search keeps each kind single, as no kind's name is part of another.
            if (left.kinds.find(kind) == std::string::npos) left.kinds += (left.kinds.empty() ? "" : ", ") + kind;
        }
    });
    return left;
}

std::string Leftovers::Describe(const std::string& library) const {
    if (listenersRemoved == 0 && sourcesOfOldClasses == 0) return {};
    std::string line = "zumvo-run: " + library + ": the old game did not delete everything it made (" + kinds + ")";
    if (listenersRemoved > 0) line += "; " + std::to_string(listenersRemoved) + " listener(s) in the old code removed";
    if (sourcesOfOldClasses > 0) line += "; sources of the old code's own classes live on, so it stays loaded";
    return line;
}
