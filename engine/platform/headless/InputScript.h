#pragma once
// An input script: the keyboard and mouse events of a run, each at a frame number, one per line.
//
//   <frame> key down <key>          <key>: an X keysym name (Left, space, Return, a, 7, F5, KP_0,
//   <frame> key up <key>                   Shift_L ...), else a virtual-key code in decimal (37)
//   <frame> text <utf-8 text>       the rest of the line, typed as characters (spaces included)
//   <frame> mouse move <x> <y>      client pixels, 0 to 32767
//   <frame> mouse down left|right   at the last position moved to (0, 0 before any move)
//   <frame> mouse up left|right
//   <frame> wheel <distance>        the wheel turned where the pointer last moved: a multiple of 120
//                                   (one notch), up or away from the user above 0, toward below
//   <frame> quit                    as if the window were closed
//
// Frames count from 1 and never go down from one line to the next; several events may share a frame
// and happen in the order of their lines, at most kMostEventsPerFrame window events in one frame (a
// text line is one per 31 bytes): the window system's queue holds no more, and an event it dropped
// would be lost without a word. Words are separated by spaces or tabs; blank lines and lines
// whose first word starts with # are ignored.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, Wheel, Quit };
    long long frame = 1;
    int line = 0; ///< where it was written, from 1
    Kind kind = Kind::Quit;
    int key = 0;      ///< virtual-key code (keys)
    std::string text; ///< UTF-8 (text)
    int x = 0;        ///< mouse move
    int y = 0;
    bool left = true; ///< which button (mouse down and up)
    int distance = 0; ///< wheel: in 120ths of a notch, as MouseWheelEvent gets it
};

/// The events of a script in the order they happen. Any thread.
class InputScript {
public:
    /// The most window events one frame's lines may queue.
    static constexpr std::size_t kMostEventsPerFrame = 10000;

    /// Reads a script. A line that does not fit the grammar fails the whole script: false, and `error`
    /// says "<name>:<line>: expected ..., found ...". Nothing is guessed.
    static bool Parse(std::string_view text, const std::string& name, InputScript& out, std::string& error);
    /// Reads the script file at `path`; a file that cannot be read fails with that in `error`.
    static bool Load(const std::string& path, InputScript& out, std::string& error);

    const std::vector<ScriptEvent>& GetEvents() const { return events; }

private:
    std::vector<ScriptEvent> events;
};

} // namespace platform
