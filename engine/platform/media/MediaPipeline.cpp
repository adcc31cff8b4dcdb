#include "engine/platform/media/MediaPipeline.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/platform/MessageQueue.h"
#include "engine/platform/media/GStreamerRuntime.h"
#include "engine/platform/media/MediaErrors.h"
#include "engine/platform/media/Mp3Length.h"
#include "engine/platform/sound/EffectMixer.h"
#include "engine/platform/sound/SoundDecoder.h"

namespace platform {

namespace {
// playbin's flags: audio only, with its own volume element (without it "volume" does nothing).
constexpr guint PLAY_AUDIO_WITH_SOFT_VOLUME = 0x2 | 0x10;
// A file that has not prerolled by then is not going to.
constexpr GstClockTime PREROLL_TIMEOUT = 10 * GST_SECOND;
// Off the main thread a long file may take its time; the limit only ends a decoder that hangs.
constexpr GstClockTime BACKGROUND_PREROLL_TIMEOUT = 120 * GST_SECOND;
// The mixer's format; the appsink does not wait for a clock, the ring's room paces it.
constexpr char MIXED_SINK[] = "audioconvert ! audioresample ! "
                              "audio/x-raw,format=F32LE,layout=interleaved,channels=2,rate=48000 ! "
                              "appsink name=mixed sync=false";
constexpr std::size_t FRAME_BYTES = sizeof(float) * SoundDecoder::CHANNELS;

struct SampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};

guint64 FramesIn(GstClockTime duration) {
    return gst_util_uint64_scale_round(duration, SoundDecoder::RATE, GST_SECOND);
}

// The frames of a buffer that lie inside its segment: an appsink, unlike a sound device's sink, does not
// cut the part of a buffer before the start of a ranged play or after its end.
std::pair<std::size_t, std::size_t> FramesInSegment(const GstSegment* segment, GstClockTime pts, std::size_t frames) {
    if (!segment || segment->format != GST_FORMAT_TIME || !GST_CLOCK_TIME_IS_VALID(pts)) return {0, frames};
    std::size_t first = 0;
    std::size_t end = frames;
    if (pts < segment->start) first = std::min<std::size_t>(frames, FramesIn(segment->start - pts));
    if (GST_CLOCK_TIME_IS_VALID(segment->stop)) {
        end = segment->stop <= pts ? 0 : std::min<std::size_t>(frames, FramesIn(segment->stop - pts));
    }
    return {first, std::max(first, end)};
}
} // namespace

MediaPipeline::MediaPipeline(UINT device, HWND target) : deviceId(device), eventTarget(target) {}

MediaPipeline::~MediaPipeline() {
    if (preparer.joinable()) {
        Abandon();
        preparer.join();
    }
    if (stream) {
        // Frees a streaming thread waiting for room, and no mix reads the stream any more.
        stream->Close();
        EffectMixer::Instance().RemoveStream(*stream);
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

    GstElement* madeSink = MakeSink(runtime);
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

GstElement* MediaPipeline::MakeSink(const GStreamerRuntime& runtime) {
    if (!runtime.UsesDefaultSink()) return runtime.MakeAudioSink();
    EffectMixer& mixer = EffectMixer::Instance();
    if (runtime.PlaysOnDevice()) mixer.Prepare();
    if (!mixer.MixesStreams()) return runtime.MakeAudioSink();
    GstElement* sink = MakeMixedSink();
    return sink ? sink : runtime.MakeAudioSink();
}

GstElement* MediaPipeline::MakeMixedSink() {
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(MIXED_SINK, TRUE, &error);
    if (error) {
        g_error_free(error);
        if (bin) gst_object_unref(bin);
        return nullptr;
    }
    const std::unique_ptr<GstElement, ObjectUnref> appsink(gst_bin_get_by_name(GST_BIN(bin), "mixed"));
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &MediaPipeline::OnMixedSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink.get()), &callbacks, this, nullptr);
    // At the appsink itself: the converters before it may still push frames they held when the end passes.
    const std::unique_ptr<GstPad, ObjectUnref> pad(gst_element_get_static_pad(appsink.get(), "sink"));
    gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &MediaPipeline::OnMixedEnd, this, nullptr);
    stream = std::make_unique<StreamVoice>([this](unsigned ended) { Post(ENDED_MESSAGE, ended); });
    EffectMixer::Instance().AddStream(*stream);
    return bin;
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
// play the pipeline rests in READY, with no stream. A mixed stream has no clock of its own and stays
// prerolled, so that its first play is as prompt as the later ones.
void MediaPipeline::Rest() {
    if (stream) return;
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
    // Before the seek, so that nothing the replaced play decoded is heard.
    if (stream) stream->Start(next);
    const GstClockTime stop = toMs ? static_cast<GstClockTime>(*toMs) * GST_MSECOND : GST_CLOCK_TIME_NONE;
    GstEvent* seek = gst_event_new_seek(
        1.0, GST_FORMAT_TIME, static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
        GST_SEEK_TYPE_SET, static_cast<gint64>(fromMs) * GST_MSECOND, GST_SEEK_TYPE_SET, static_cast<gint64>(stop));
    if (!gst_element_send_event(playbin.get(), seek)) return false;
    epoch = next;
    gst_element_set_state(playbin.get(), GST_STATE_PLAYING);
    return true;
}

// A mixed stream holds in the mixer: the pipeline keeps PLAYING, its streaming thread waiting for room.
void MediaPipeline::Pause() {
    if (stream) {
        stream->SetPaused(true);
    } else if (!resting) {
        gst_element_set_state(playbin.get(), GST_STATE_PAUSED);
    }
}

void MediaPipeline::Resume() {
    if (stream) {
        stream->SetPaused(false);
    } else if (!resting) {
        gst_element_set_state(playbin.get(), GST_STATE_PLAYING);
    }
}

void MediaPipeline::SetVolume(double gain) { g_object_set(playbin.get(), "volume", gain, nullptr); }

void MediaPipeline::Post(UINT message, unsigned tag) const {
    PostMessageToMainThread({eventTarget, message, deviceId, static_cast<LPARAM>(tag)});
}

GstBusSyncReply MediaPipeline::OnBusMessage(GstBus*, GstMessage* message, gpointer self) {
    auto* pipeline = static_cast<MediaPipeline*>(self);
    if (!pipeline->prerolled) return GST_BUS_PASS;
    // A mixed stream's end is reported by the mix, once its last frame has been mixed.
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS && !pipeline->stream) {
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

GstPadProbeReturn MediaPipeline::OnMixedEnd(GstPad*, GstPadProbeInfo* info, gpointer self) {
    auto* pipeline = static_cast<MediaPipeline*>(self);
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS) {
        pipeline->stream->EndOf(pipeline->streamEpoch);
    }
    return GST_PAD_PROBE_OK;
}

GstFlowReturn MediaPipeline::OnMixedSample(GstAppSink* sink, gpointer self) {
    auto* pipeline = static_cast<MediaPipeline*>(self);
    const std::unique_ptr<GstSample, SampleUnref> sample(gst_app_sink_pull_sample(sink));
    GstBuffer* buffer = sample ? gst_sample_get_buffer(sample.get()) : nullptr;
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_OK;
    const auto [first, end] =
        FramesInSegment(gst_sample_get_segment(sample.get()), GST_BUFFER_PTS(buffer), map.size / FRAME_BYTES);
    const auto* samples = reinterpret_cast<const float*>(map.data);
    pipeline->stream->Write(pipeline->streamEpoch, samples + first * SoundDecoder::CHANNELS, end - first);
    gst_buffer_unmap(buffer, &map);
    return GST_FLOW_OK;
}

} // namespace platform
