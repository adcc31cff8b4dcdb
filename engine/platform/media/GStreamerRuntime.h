#pragma once
// GStreamer for the media layer: initialised on first use, shut down with the layer, and the choice of
// the audio sink that every pipeline plays into. Private to engine/platform/media.

#include <gst/gst.h>

#include <functional>

namespace platform {

class GStreamerRuntime {
public:
    using SinkFactory = std::function<void*()>;

    GStreamerRuntime() = default;
    ~GStreamerRuntime();
    GStreamerRuntime(const GStreamerRuntime&) = delete;
    GStreamerRuntime& operator=(const GStreamerRuntime&) = delete;

    /// Initialises GStreamer the first time it is called and picks the default sink. Returns false,
    /// now and on every later call, when GStreamer cannot be initialised. Main thread.
    bool Start();

    /// A new audio sink (floating reference) with a "sink" pad: the factory's when one is set, else the
    /// sound device's, else a fake sink that keeps real time. Null when it cannot be made. Main thread.
    GstElement* MakeAudioSink() const;

    /// Whether MakeAudioSink would make the sound device's sink (no factory is set and a device was
    /// found). Main thread.
    bool PlaysOnDevice() const { return soundDevice && !sinkFactory; }
    /// Whether no sink factory is set. Main thread.
    bool UsesDefaultSink() const { return !sinkFactory; }

    /// Replaces the sink factory for pipelines made from now on; an empty one restores the default.
    /// Main thread.
    void SetSinkFactory(SinkFactory factory);

private:
    static bool HasSoundDevice();

    enum class State { NotStarted, Running, Failed };
    State state = State::NotStarted;
    bool soundDevice = false;
    SinkFactory sinkFactory;
};

} // namespace platform
