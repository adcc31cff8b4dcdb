/*
 * Feeds the whole input to a GStreamer pipeline and collects the converted floats on the calling
 * thread. Decode builds the pipeline, starts it, pushes the bytes as one buffer and marks the end
 * of input; PullAll then drains the sink until the stream ends, an error shows on the bus or the
 * waiting time is used up. Small owner types release references and stop the pipeline on each way
 * out.
 */
#include "engine/platform/sound/SoundDecoder.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

// A sound that has not decoded by then is not going to (the slowest, MIDI, takes a fraction of it).
constexpr GstClockTime DECODE_TIMEOUT = 20 * GST_SECOND;
// How long one pull may block before the end of stream and the bus are checked; 400 empty pulls
// make up the full timeout.
constexpr GstClockTime PULL_STEP = 50 * GST_MSECOND;

// Gives back one reference. The bus and the elements looked up by name each come with a reference
// of their own, apart from the pipeline's.
struct ObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
using Element = std::unique_ptr<GstElement, ObjectUnref>;

struct SampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};

// Stops the pipeline whatever way decoding ends, which joins its streaming threads.
struct PipelineStop {
    GstElement* pipeline;
    ~PipelineStop() { gst_element_set_state(pipeline, GST_STATE_NULL); }
};

std::string TakeError(GstBus* bus) {
    GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    if (!message) return {};
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    // The fallback text keeps the result from being empty when the error has no message, since
    // PullAll takes an empty string to mean no error.
    std::string text = error && error->message ? error->message : "the stream broke";
    if (error) g_error_free(error);
    gst_message_unref(message);
    return text;
}

void Append(GstSample* sample, std::vector<float>& samples) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    const std::size_t count = map.size / sizeof(float);
    const std::size_t start = samples.size();
    samples.resize(start + count);
    std::memcpy(samples.data() + start, map.data, count * sizeof(float));
    gst_buffer_unmap(buffer, &map);
}

Element MakePipeline() {
    GError* error = nullptr;
    // The channels and rate here must match CHANNELS and RATE. Append copies the F32LE bytes as
    // they are, so the host must be little-endian. With sync=false the sink hands buffers over as
    // fast as they decode, not at playing speed.
    GstElement* made = gst_parse_launch(
        "appsrc name=source format=bytes ! decodebin ! audioconvert ! audioresample ! "
        "audio/x-raw,format=F32LE,layout=interleaved,channels=2,rate=48000 ! appsink name=sink sync=false",
        &error);
    if (error) {
        g_error_free(error);
        // A parse error can still come with a partly built pipeline, which has to be released too.
        if (made) gst_object_unref(made);
        return nullptr;
    }
    return Element(made);
}

// Pulls every decoded buffer until the end of the stream; false with `error` set when it breaks.
bool PullAll(GstElement* pipeline, GstAppSink* sink, std::vector<float>& samples, std::string& error) {
    const std::unique_ptr<GstBus, ObjectUnref> bus(gst_element_get_bus(pipeline));
    // Only empty pulls count towards the timeout, so a long sound that keeps delivering buffers is
    // not cut off.
    for (GstClockTime waited = 0; waited < DECODE_TIMEOUT;) {
        if (GstSample* sample = gst_app_sink_try_pull_sample(sink, PULL_STEP)) {
            const std::unique_ptr<GstSample, SampleUnref> held(sample);
            Append(sample, samples);
            continue;
        }
        if (gst_app_sink_is_eos(sink)) return true;
        error = TakeError(bus.get());
        if (!error.empty()) return false;
        waited += PULL_STEP;
    }
    error = "decoding took too long";
    return false;
}

} // namespace

bool SoundDecoder::Decode(std::span<const std::byte> bytes, std::vector<float>& samples, std::string& error) {
    samples.clear();
    if (bytes.empty()) {
        error = "the data is empty";
        return false;
    }
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        error = "GStreamer could not start";
        return false;
    }
    const Element pipeline = MakePipeline();
    if (!pipeline) {
        error = "the decoder is not installed (GStreamer's base plug-ins)";
        return false;
    }
    const Element source(gst_bin_get_by_name(GST_BIN(pipeline.get()), "source"));
    const Element sink(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
    g_object_set(source.get(), "size", static_cast<gint64>(bytes.size()), nullptr);

    // Declared after the elements, so it is destroyed before them: the pipeline must be in the
    // NULL state when its last reference goes. It also covers a failed start.
    const PipelineStop stop{pipeline.get()};
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        error = "the decoder did not start";
        return false;
    }
    // The bytes are copied once into a buffer the pipeline owns, so the caller's memory may go.
    GstBuffer* buffer = gst_buffer_new_memdup(bytes.data(), bytes.size());
    // The push takes over the buffer's reference, so it is not released here. Without the end of
    // stream after it, the sink would not finish and PullAll would run into its timeout.
    gst_app_src_push_buffer(GST_APP_SRC(source.get()), buffer);
    gst_app_src_end_of_stream(GST_APP_SRC(source.get()));

    if (!PullAll(pipeline.get(), GST_APP_SINK(sink.get()), samples, error)) {
        samples.clear();
        return false;
    }
    // Drops an incomplete last frame: 9 floats become 8.
    samples.resize(samples.size() - samples.size() % CHANNELS);
    if (samples.empty()) {
        error = "it holds no sound";
        return false;
    }
    return true;
}

} // namespace platform
