#pragma once
// The X protocol errors that may end the program, and the one that must not.

namespace platform {

/// Xlib hands every protocol error to one process-wide handler, whose default prints the error and calls
/// exit(1). SDL's X11 video passes the errors it does not expect on to the handler that was in place when
/// it started, and puts that handler back before it closes its connections. The filter sits in front of
/// that handler and drops BadWindow answers to SendEvent: an event for a window that is gone reaches
/// nobody, which is no fault of the program. SDL itself sends such events: an event queued while its
/// event wait blocks (also one that the wait itself takes from the server, such as a close request) wakes
/// the wait with a message to its newest window over a second connection. When the program then ends and
/// destroys the window at once, the server may take the destroy first; its BadWindow arrives as SDL closes
/// that connection, and would turn an orderly end into exit code 1.
class X11ErrorFilter {
public:
    /// Puts the filter in front of the current handler, once per process; later calls do nothing. Every
    /// other error still reaches the handler it replaced, unchanged. Call it before SDL's X11 video
    /// starts. Does nothing where Xlib cannot be loaded. Main thread.
    static void Install();
};

} // namespace platform
