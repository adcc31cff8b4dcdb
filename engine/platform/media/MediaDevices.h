#pragma once
// The open sounds by alias, and the interpreter that runs media commands on them. Private to
// engine/platform/media; reached through MediaCommands.h.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/WinTypes.h"
#include "engine/platform/media/GStreamerRuntime.h"
#include "engine/platform/media/MediaCommand.h"
#include "engine/platform/media/MediaPipeline.h"

namespace platform {

class MediaDevices {
public:
    /// The process's devices; made on first use, closed (and GStreamer shut down) at exit. Main thread.
    static MediaDevices& Instance();

    MediaDevices();
    ~MediaDevices();
    MediaDevices(const MediaDevices&) = delete;
    MediaDevices& operator=(const MediaDevices&) = delete;

    /// Runs one command; `reply` receives the text reply (empty for most commands). `notifyTarget`
    /// receives MM_MCINOTIFY for a play with notify. Returns 0 or a MCIERR_ code. Main thread.
    DWORD Execute(std::wstring_view text, std::wstring& reply, HWND notifyTarget);

    /// False while the device `alias` prepares its sound on another thread (see MediaCommands.h); a
    /// preparation found ended is taken up here, its failure said. Main thread.
    bool IsReady(std::wstring_view alias);

    /// The sink hook of MediaCommands.h. Main thread.
    GStreamerRuntime& Runtime() { return runtime; }

    /// On the frame clock nothing plays; a play ends when the frame clock reaches the end of its range
    /// (see MediaCommands.h). Main thread.
    void SetFrameClocked(bool on) { frameClocked = on; }
    /// Ends the plays whose end the frame clock has reached. Main thread.
    void DeliverEndsDue();

private:
    struct Device {
        UINT id = 0;
        std::unique_ptr<MediaPipeline> pipeline;
        enum class State { Stopped, Playing, Paused } state = State::Stopped;
        // Where the end of the current play is to be reported; null when nothing is pending.
        HWND notifyTarget = nullptr;
        // On the frame clock: the frame time (ns) the current play ends at, and what is left while paused.
        std::optional<std::int64_t> frameEnd;
        std::int64_t frameRemaining = 0;
        // Opened with the pipeline still prerolling on its own thread; failed: that preroll failed.
        bool preparing = false;
        bool failed = false;
        std::wstring path;
    };

    DWORD Open(const MediaCommand& command);
    /// A MIDI file: its length read from the file, the decoder's preroll (which reads all of it) left
    /// to run on another thread.
    DWORD OpenMidi(const MediaCommand& command, MediaPipeline& pipeline);
    /// Waits for a device's preparation to end, if it has not; false (once said) when it failed.
    static bool Settle(Device& device);
    /// Destroys the pipelines of closed devices whose preroll has ended since.
    void ReapAbandoned();
    DWORD Play(Device& device, const MediaCommand& command, HWND notifyTarget);
    DWORD SetVolume(Device& device, int volume);
    static void Notify(Device& device, WPARAM result);
    void OnPipelineMessage(UINT message, WPARAM deviceId, LPARAM epoch);

    // Declared first so that GStreamer outlives every pipeline.
    GStreamerRuntime runtime;
    std::map<std::wstring, Device> devices;
    // Pipelines of devices closed while prerolling, kept until their preroll has stopped.
    std::vector<std::unique_ptr<MediaPipeline>> abandoned;
    HWND eventTarget = nullptr;
    UINT nextDeviceId = 1;
    bool frameClocked = false;
};

} // namespace platform
