/*
 * Forwards each media call to the one MediaDevices instance and fits its text reply into the
 * caller's fixed buffer. A command passes the observer first, then Execute, so the observer also
 * sees commands that fail to parse.
 */
#include "engine/platform/media/MediaCommands.h"

#include <gst/gst.h>

#include <string>

#include "engine/platform/media/MediaDevices.h"
#include "engine/platform/media/MediaErrors.h"

namespace platform {

namespace {
std::function<void(std::wstring_view)>& Observer() {
    static std::function<void(std::wstring_view)> observer;
    return observer;
}
} // namespace

DWORD SendMediaCommand(std::wstring_view command, wchar_t* reply, UINT replyLength, HWND notifyTarget) {
    if (Observer()) Observer()(command);
    std::wstring text;
    const DWORD result = MediaDevices::Instance().Execute(command, text, notifyTarget);
    if (replyLength == 0 || !reply) return result;
    // Equality is already too long, because the terminator needs a place: with replyLength 4,
    // "123" fits and "1234" leaves an empty reply and MCIERR_PARAM_OVERFLOW. The command has run
    // by then, and its own error code wins over the overflow.
    if (text.size() >= replyLength) {
        reply[0] = L'\0';
        return result ? result : MCIERR_PARAM_OVERFLOW;
    }
    text.copy(reply, text.size());
    reply[text.size()] = L'\0';
    return result;
}

bool IsMediaDeviceReady(std::wstring_view alias) { return MediaDevices::Instance().IsReady(alias); }

void SetMediaAudioSinkFactory(std::function<void*()> factory) {
    MediaDevices::Instance().Runtime().SetSinkFactory(std::move(factory));
}

void UseSilentMediaSink() {
    SetMediaAudioSinkFactory([]() -> void* {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        // Without sync a fakesink takes data as fast as it is decoded, and a play would end early.
        if (sink) g_object_set(sink, "sync", TRUE, nullptr);
        return sink;
    });
}

void SetMediaFrameClocked(bool on) { MediaDevices::Instance().SetFrameClocked(on); }

void DeliverMediaEndsDue() { MediaDevices::Instance().DeliverEndsDue(); }

void SetMediaCommandObserver(std::function<void(std::wstring_view command)> observer) {
    Observer() = std::move(observer);
}

} // namespace platform
