/*
 * Starts GStreamer once per object, remembers the outcome, and supplies the audio sinks. Start has
 * to come before MakeAudioSink: the device flag stays false until the probe has run, which would
 * select the fake sink. A sink factory overrides the probe's result, and is consulted afresh for
 * each sink.
 */
#include "engine/platform/media/GStreamerRuntime.h"

#include <cstring>

#include "engine/platform/sound/SoundDevicePresence.h"

namespace platform {

GStreamerRuntime::~GStreamerRuntime() {
    // GStreamer cannot be used again after this, so its elements must be released first.
    if (state == State::Running) gst_deinit();
}

bool GStreamerRuntime::Start() {
    if (state == State::NotStarted) {
        GError* error = nullptr;
        if (gst_init_check(nullptr, nullptr, &error)) {
            state = State::Running;
            // The probe makes elements, so it has to follow a successful initialisation.
            soundDevice = HasSoundDevice();
            if (!soundDevice && !sinkFactory) NoteNoSoundDevice();
        } else {
            state = State::Failed;
            if (error) g_error_free(error);
        }
    }
    return state == State::Running;
}

// autoaudiosink falls back to a fake sink when it finds no device. Probing once here, instead of in
// every pipeline, keeps opens fast on machines without sound (CI).
bool GStreamerRuntime::HasSoundDevice() {
    if (!MightHaveSoundDevice()) return false;
    GstElement* probe = gst_element_factory_make("autoaudiosink", nullptr);
    if (!probe) return false;
    // Turns the floating reference into one owned here, which the unref below gives back.
    gst_object_ref_sink(probe);
    bool found = false;
    // Reaching READY makes autoaudiosink choose its child, which is then examined.
    if (gst_element_set_state(probe, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
        GstIterator* children = gst_bin_iterate_elements(GST_BIN(probe));
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
            GstElement* child = GST_ELEMENT(g_value_get_object(&item));
            GstElementFactory* factory = gst_element_get_factory(child);
            const char* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "";
            if (std::strcmp(name, "fakesink") != 0) found = true;
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(children);
    }
    // An element has to be back in NULL before its last reference goes.
    gst_element_set_state(probe, GST_STATE_NULL);
    gst_object_unref(probe);
    return found;
}

GstElement* GStreamerRuntime::MakeAudioSink() const {
    if (sinkFactory) return static_cast<GstElement*>(sinkFactory());
    if (soundDevice) return gst_element_factory_make("autoaudiosink", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // Without `sync` the fake sink would swallow sound as fast as it is decoded.
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

void GStreamerRuntime::SetSinkFactory(SinkFactory factory) { sinkFactory = std::move(factory); }

} // namespace platform
