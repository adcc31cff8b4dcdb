#pragma once
// The desktop's session bus, as SDL's video finds it at start.

namespace platform {

/// SDL's X11 video connects to the session bus at start (input methods, the screen saver). Where
/// libdbus finds no bus, it tries to start one: it forks and execs dbus-launch, even where that is not
/// installed. A fork taken while another thread holds a lock of the allocator (a sanitizer's among
/// them) leaves the child, and the parent waiting for it, stuck for good.
class SessionBus {
public:
    /// Where no bus can be found and none can be started (no DBUS_SESSION_BUS_ADDRESS, no socket at
    /// $XDG_RUNTIME_DIR/bus, no dbus-launch in PATH), sets DBUS_SESSION_BUS_ADDRESS to "disabled:", which
    /// libdbus and GLib refuse at once; anywhere else changes nothing, so every service a desktop offers
    /// stays in reach. Call it before SDL's video starts. Main thread.
    static void AvoidNeedlessStart();

    /// Whether libdbus would connect to an existing bus or could start one, for the environment given
    /// by these values (each null when unset).
    static bool CanBeReached(const char* address, const char* runtimeFolder, const char* path);
};

} // namespace platform
