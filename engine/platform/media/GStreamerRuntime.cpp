#include "engine/platform/media/GStreamerRuntime.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/MessageBox.h"

namespace platform {

GStreamerRuntime::~GStreamerRuntime() {
    if (state == State::Running) gst_deinit();
}

bool GStreamerRuntime::Start() {
    if (state == State::NotStarted) {
        GError* error = nullptr;
        if (gst_init_check(nullptr, nullptr, &error)) {
            state = State::Running;
            soundDevice = HasSoundDevice();
            if (!soundDevice && !sinkFactory) WriteNotice(L"no sound device: sounds play silently");
        } else {
            state = State::Failed;
            if (error) g_error_free(error);
        }
    }
    return state == State::Running;
}

namespace {
bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A sound server's socket or an ALSA playback device. Without either, probing the sinks only makes
// the sound libraries print their errors (ALSA, OpenAL, PulseAudio) on standard error.
bool MightHaveSoundDevice() {
    const char* server = std::getenv("PULSE_SERVER");
    if (server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        if (Exists(folder / "pulse" / "native") || Exists(folder / "pipewire-0")) return true;
    }
    if (Exists("/run/pulse/native") || Exists("/var/run/pulse/native")) return true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    return false;
}
} // namespace

// autoaudiosink falls back to a fake sink when it finds no device. Probing once here, instead of in
// every pipeline, keeps opens fast on machines without sound (CI).
bool GStreamerRuntime::HasSoundDevice() {
    if (!MightHaveSoundDevice()) return false;
    GstElement* probe = gst_element_factory_make("autoaudiosink", nullptr);
    if (!probe) return false;
    gst_object_ref_sink(probe);
    bool found = false;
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
    gst_element_set_state(probe, GST_STATE_NULL);
    gst_object_unref(probe);
    return found;
}

GstElement* GStreamerRuntime::MakeAudioSink() const {
    if (sinkFactory) return static_cast<GstElement*>(sinkFactory());
    if (soundDevice) return gst_element_factory_make("autoaudiosink", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

void GStreamerRuntime::SetSinkFactory(SinkFactory factory) { sinkFactory = std::move(factory); }

} // namespace platform
