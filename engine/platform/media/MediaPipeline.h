#pragma once
// One open sound: a playbin prerolled on a file, played in ranges by flushing seeks. Private to
// engine/platform/media.

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/WinTypes.h"

namespace platform {

class GStreamerRuntime;

class MediaPipeline {
public:
    /// Messages the pipeline posts to `eventTarget` on the main thread's queue, from GStreamer's threads:
    /// wParam is the device id, lParam the epoch of the play that ended or failed.
    static constexpr UINT ENDED_MESSAGE = WM_USER + 1;
    static constexpr UINT FAILED_MESSAGE = WM_USER + 2;

    MediaPipeline(UINT deviceId, HWND eventTarget);
    ~MediaPipeline();
    MediaPipeline(const MediaPipeline&) = delete;
    MediaPipeline& operator=(const MediaPipeline&) = delete;

    /// Builds the pipeline on `path` (UTF-8) and prerolls it, blocking until the length is known.
    /// Returns 0, MCIERR_FILE_NOT_FOUND (no such regular file), MCIERR_INVALID_FILE (it does not decode)
    /// or MCIERR_CANNOT_LOAD_DRIVER (no pipeline or sink could be made). Main thread.
    DWORD Open(const GStreamerRuntime& runtime, const std::string& path);

    /// Builds the pipeline on `path` (UTF-8) at once and prerolls it on a thread of its own, taking
    /// `knownLengthMs` as the length (for files whose length is read without decoding: a MIDI file's
    /// decoder reads the whole file before it prerolls). Returns 0 or MCIERR_CANNOT_LOAD_DRIVER. Until
    /// IsPrepared, nothing but GetLengthMs, IsPrepared, FinishPreparing and Abandon may be called. Main
    /// thread.
    DWORD OpenInBackground(const GStreamerRuntime& runtime, const std::string& path, int knownLengthMs);

    /// Whether no preroll is running on another thread (always, after Open). Main thread.
    bool IsPrepared() const { return prepared; }

    /// Waits for the preroll started by OpenInBackground; its result, 0 or MCIERR_INVALID_FILE (as for
    /// Open). Main thread.
    DWORD FinishPreparing();

    /// Ends a preroll that is still running as soon as it can, leaving the pipeline stopped, so that
    /// destroying it later (once IsPrepared) does not wait for the decoder. Main thread.
    void Abandon();

    /// Length in milliseconds, known after a successful Open (0 if the stream does not say).
    int GetLengthMs() const { return lengthMs; }

    /// Plays from `fromMs` to `toMs` (or the end). Returns false when the pipeline refused the seek.
    /// Does not wait. Main thread.
    bool Play(int fromMs, std::optional<int> toMs);

    /// The epoch of the last play started, which its end or failure message carries. Main thread.
    unsigned Epoch() const { return epoch; }

    /// Holds the position (for pause and stop) or continues from it. Neither waits. Main thread.
    void Pause();
    void Resume();

    /// Sets the linear gain, 0.0 to 1.0. Main thread.
    void SetVolume(double gain);

private:
    static GstBusSyncReply OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    static GstPadProbeReturn OnSinkEvent(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    DWORD Build(const GStreamerRuntime& runtime, const std::string& path);
    /// Prerolls within `timeout`, then rests. `takeLength`: the stream's duration becomes the length.
    DWORD Preroll(bool takeLength, GstClockTime timeout);
    void PrepareInBackground();
    void Rest();
    /// Prerolls again a pipeline that rests; false when it does not. Blocks until prerolled.
    bool Wake();
    void Post(UINT message, unsigned epoch) const;

    struct ObjectUnref {
        void operator()(gpointer object) const { gst_object_unref(object); }
    };

    const UINT deviceId;
    const HWND eventTarget;
    std::unique_ptr<GstElement, ObjectUnref> playbin;
    std::unique_ptr<GstBus, ObjectUnref> bus;
    int lengthMs = 0;
    unsigned epoch = 0;
    // In READY, with no server stream, until the first play.
    bool resting = false;

    // Shared with GStreamer's streaming threads. An epoch names one play: the main thread raises
    // requestedEpoch before each flushing seek, the flush reaching the sink takes it over in stream
    // order, and the end of the stream is tagged with it, so an end left over from a replaced play
    // can be told apart from the end of the current one.
    std::atomic<unsigned> requestedEpoch{0};
    std::atomic<unsigned> streamEpoch{0};
    std::atomic<unsigned> endedEpoch{0};
    std::atomic<bool> prerolled{false};

    // The preroll of OpenInBackground: the thread writes preparedResult, then sets prepared.
    std::thread preparer;
    DWORD preparedResult = 0;
    std::atomic<bool> prepared{true};
    std::atomic<bool> abandoned{false};
};

} // namespace platform
