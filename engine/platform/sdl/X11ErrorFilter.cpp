#include "engine/platform/sdl/X11ErrorFilter.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <memory>
#include <mutex>

namespace platform {

namespace {
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

struct ObjectUnloader {
    void operator()(void* object) const { SDL_UnloadObject(object); }
};

// The handler the filter replaced: Xlib's default unless someone installed one before.
ErrorHandler replaced = nullptr;

bool IsEventToGoneWindow(const XErrorEvent& error) {
    return error.error_code == BadWindow && error.request_code == X_SendEvent;
}

int FilterError(Display* display, XErrorEvent* error) {
    if (IsEventToGoneWindow(*error)) return 0;
    return replaced(display, error);
}
} // namespace

void X11ErrorFilter::Install() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        // The Xlib that SDL's X11 video uses, held for the rest of the process as the filter stays in it.
        static const std::unique_ptr<void, ObjectUnloader> xlib(SDL_LoadObject("libX11.so.6"));
        if (!xlib) return;
        const auto setHandler = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(xlib.get(), "XSetErrorHandler"));
        if (setHandler == nullptr) return;
        // Xlib returns its default handler when none was set, so there is always one to pass errors to.
        replaced = setHandler(&FilterError);
        if (replaced == nullptr) setHandler(nullptr);
    });
}

} // namespace platform
