#include "engine/platform/media/MediaPipeline.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/MessageQueue.h"
#include "engine/platform/media/GStreamerRuntime.h"
#include "engine/platform/media/MediaErrors.h"
#include "engine/platform/media/Mp3Length.h"

namespace platform {

namespace {
// playbin's flags: audio only, with its own volume element (without it "volume" does nothing).
constexpr guint PLAY_AUDIO_WITH_SOFT_VOLUME = 0x2 | 0x10;
// A file that has not prerolled by then is not going to.
constexpr GstClockTime PREROLL_TIMEOUT = 10 * GST_SECOND;
// Off the main thread a long file may take its time; the limit only ends a decoder that hangs.
constexpr GstClockTime BACKGROUND_PREROLL_TIMEOUT = 120 * GST_SECOND;
} // namespace

MediaPipeline::MediaPipeline(UINT device, HWND target) : deviceId(device), eventTarget(target) {}

MediaPipeline::~MediaPipeline() {
    if (preparer.joinable()) {
        Abandon();
        preparer.join();
    }
    // Going to NULL joins the streaming threads, so no handler runs once the bus lets go of this.
    if (playbin) gst_element_set_state(playbin.get(), GST_STATE_NULL);
    if (bus) gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
}

DWORD MediaPipeline::Open(const GStreamerRuntime& runtime, const std::string& path) {
    if (const DWORD error = Build(runtime, path)) return error;
    const DWORD result = Preroll(true, PREROLL_TIMEOUT);
    // An MP3 without a frame stating its length: the decoder's guess comes from the first frames only.
    if (result == 0) {
        if (const auto estimate = Mp3Length::OfFile(path)) lengthMs = *estimate;
    }
    return result;
}

DWORD MediaPipeline::OpenInBackground(const GStreamerRuntime& runtime, const std::string& path, int knownLengthMs) {
    if (const DWORD error = Build(runtime, path)) return error;
    lengthMs = knownLengthMs;
    prepared = false;
    preparer = std::thread(&MediaPipeline::PrepareInBackground, this);
    return 0;
}

void MediaPipeline::PrepareInBackground() {
    preparedResult = Preroll(false, BACKGROUND_PREROLL_TIMEOUT);
    // Stopped here, the decoder's thread is joined on this thread rather than the main one.
    if (abandoned) gst_element_set_state(playbin.get(), GST_STATE_NULL);
    prepared = true;
}

DWORD MediaPipeline::FinishPreparing() {
    if (preparer.joinable()) preparer.join();
    return preparedResult;
}

void MediaPipeline::Abandon() {
    if (prepared || abandoned.exchange(true)) return;
    gst_bus_post(bus.get(), gst_message_new_application(nullptr, gst_structure_new_empty("zumvo-abandon")));
}

DWORD MediaPipeline::Build(const GStreamerRuntime& runtime, const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error)) return MCIERR_FILE_NOT_FOUND;

    GstElement* made = gst_element_factory_make("playbin", nullptr);
    if (!made) return MCIERR_CANNOT_LOAD_DRIVER;
    playbin.reset(GST_ELEMENT(gst_object_ref_sink(made)));

    GstElement* madeSink = runtime.MakeAudioSink();
    if (!madeSink) return MCIERR_CANNOT_LOAD_DRIVER;
    const std::unique_ptr<GstElement, ObjectUnref> sink(GST_ELEMENT(gst_object_ref_sink(madeSink)));
    const std::unique_ptr<GstPad, ObjectUnref> sinkPad(gst_element_get_static_pad(sink.get(), "sink"));
    if (!sinkPad) return MCIERR_CANNOT_LOAD_DRIVER;
    gst_pad_add_probe(
        sinkPad.get(),
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
        &MediaPipeline::OnSinkEvent, this, nullptr);

    gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
    if (!uri) return MCIERR_FILE_NOT_FOUND;
    g_object_set(playbin.get(), "uri", uri, "flags", PLAY_AUDIO_WITH_SOFT_VOLUME, "audio-sink", sink.get(), nullptr);
    g_free(uri);

    bus.reset(gst_element_get_bus(playbin.get()));
    gst_bus_set_sync_handler(bus.get(), &MediaPipeline::OnBusMessage, this, nullptr);
    return 0;
}

DWORD MediaPipeline::Preroll(bool takeLength, GstClockTime timeout) {
    if (gst_element_set_state(playbin.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        return MCIERR_INVALID_FILE;
    }
    // An application message is Abandon's, which ends the wait as a failure.
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus.get(), timeout,
        static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION));
    const bool done = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE;
    if (message) gst_message_unref(message);
    if (!done) return MCIERR_INVALID_FILE;

    gint64 duration = 0;
    if (takeLength && gst_element_query_duration(playbin.get(), GST_FORMAT_TIME, &duration) && duration > 0) {
        lengthMs = static_cast<int>((duration + GST_MSECOND / 2) / GST_MSECOND);
    }
    // From here on the sync handler takes every message; drop what the preroll left queued.
    prerolled = true;
    while (GstMessage* left = gst_bus_pop(bus.get())) gst_message_unref(left);
    Rest();
    return 0;
}

// A sound server's sink keeps its clock running from the moment its stream is made, even when the stream
// has never started; a first play after a wait in PAUSED was heard as late as the wait. Until its first
// play the pipeline rests in READY, with no stream.
void MediaPipeline::Rest() {
    if (gst_element_set_state(playbin.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) resting = true;
}

bool MediaPipeline::Wake() {
    if (!resting) return true;
    resting = false;
    if (gst_element_set_state(playbin.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
    GstState state = GST_STATE_VOID_PENDING;
    return gst_element_get_state(playbin.get(), &state, nullptr, PREROLL_TIMEOUT) != GST_STATE_CHANGE_FAILURE &&
           state == GST_STATE_PAUSED;
}

bool MediaPipeline::Play(int fromMs, std::optional<int> toMs) {
    if (!Wake()) return false;
    const unsigned next = epoch + 1;
    requestedEpoch = next;
    const GstClockTime stop = toMs ? static_cast<GstClockTime>(*toMs) * GST_MSECOND : GST_CLOCK_TIME_NONE;
    GstEvent* seek = gst_event_new_seek(
        1.0, GST_FORMAT_TIME, static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
        GST_SEEK_TYPE_SET, static_cast<gint64>(fromMs) * GST_MSECOND, GST_SEEK_TYPE_SET, static_cast<gint64>(stop));
    if (!gst_element_send_event(playbin.get(), seek)) return false;
    epoch = next;
    gst_element_set_state(playbin.get(), GST_STATE_PLAYING);
    return true;
}

void MediaPipeline::Pause() {
    if (!resting) gst_element_set_state(playbin.get(), GST_STATE_PAUSED);
}

void MediaPipeline::Resume() {
    if (!resting) gst_element_set_state(playbin.get(), GST_STATE_PLAYING);
}

void MediaPipeline::SetVolume(double gain) { g_object_set(playbin.get(), "volume", gain, nullptr); }

void MediaPipeline::Post(UINT message, unsigned tag) const {
    PostMessageToMainThread({eventTarget, message, deviceId, static_cast<LPARAM>(tag)});
}

GstBusSyncReply MediaPipeline::OnBusMessage(GstBus*, GstMessage* message, gpointer self) {
    auto* pipeline = static_cast<MediaPipeline*>(self);
    if (!pipeline->prerolled) return GST_BUS_PASS;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        pipeline->Post(ENDED_MESSAGE, pipeline->endedEpoch);
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        pipeline->Post(FAILED_MESSAGE, pipeline->streamEpoch);
    }
    return GST_BUS_DROP;
}

GstPadProbeReturn MediaPipeline::OnSinkEvent(GstPad*, GstPadProbeInfo* info, gpointer self) {
    auto* pipeline = static_cast<MediaPipeline*>(self);
    const GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        pipeline->streamEpoch = pipeline->requestedEpoch.load();
    } else if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
        pipeline->endedEpoch = pipeline->streamEpoch.load();
    }
    return GST_PAD_PROBE_OK;
}

} // namespace platform
