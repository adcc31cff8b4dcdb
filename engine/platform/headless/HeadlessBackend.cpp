/*
 * Replaces the process's clipboard, message box and sound outputs for as long as the backend
 * lives, and creates the window and event source that go with them. The constructor installs the
 * replacements and the destructor undoes them in reverse order.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include "engine/platform/headless/HeadlessEvents.h"
#include "engine/platform/headless/HeadlessWindow.h"
#include "engine/platform/headless/QuietMessageBox.h"
#include "engine/platform/media/MediaCommands.h"
#include "engine/platform/sound/EffectMixer.h"

namespace platform {

namespace {
// Lives as long as the process: any thread may still be showing a message when the backend goes.
QuietMessageBox& Quiet() {
    static QuietMessageBox box;
    return box;
}
} // namespace

std::unique_ptr<Backend> StartHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend::HeadlessBackend() {
    Clipboard::Install(&clipboard);
    SystemMessageBox::Install(&Quiet());
    UseSilentMediaSink();
    EffectMixer::Instance().SetOutput(EffectMixer::Output::Silent);
}

HeadlessBackend::~HeadlessBackend() {
    EffectMixer::Instance().SetOutput(EffectMixer::Output::Device);
    SetMediaAudioSinkFactory(nullptr);
    SystemMessageBox::Install(nullptr);
    // The installed clipboard is a member of this object, so it must be uninstalled here, before
    // the members are destroyed.
    Clipboard::Install(nullptr);
}

// The error string is left untouched, since there is nothing to report.
std::unique_ptr<GameWindow> HeadlessBackend::CreateGameWindow(const WindowSettings& settings, std::string&) {
    return std::make_unique<HeadlessWindow>(settings);
}

std::unique_ptr<EventSource> HeadlessBackend::CreateEventSource(GameWindow& window, Gamepads* gamepads) {
    return std::make_unique<HeadlessEvents>(window, gamepads);
}

} // namespace platform
