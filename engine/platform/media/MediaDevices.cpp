/*
 * Runs media commands on a map of devices keyed by alias. Execute parses the text, finds the
 * device, waits for its preparation where the verb needs the pipeline, then acts on it. The end of
 * a play comes back either as a pipeline message to eventTarget or, on the frame clock, through
 * DeliverEndsDue. Both report through Notify, which forgets the target as it posts, so a play is
 * reported at most once. The maps and device states have no lock and rely on every call coming
 * from the main thread.
 */
#include "engine/platform/media/MediaDevices.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/platform/FileGuard.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/media/MediaErrors.h"
#include "engine/platform/media/MidiLength.h"

namespace platform {

MediaDevices& MediaDevices::Instance() {
    static MediaDevices instance;
    return instance;
}

// The event target is made here, before any device exists, so that the table of message targets is
// built first and therefore outlives this object at exit.
MediaDevices::MediaDevices()
    : eventTarget(CreateMessageTarget([this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
          OnPipelineMessage(message, wParam, lParam);
          return 0;
      })) {}

// The pipelines go before the target their streaming threads post to. Destroying one that still
// prerolls joins its thread, so this can wait for the decoder.
MediaDevices::~MediaDevices() {
    devices.clear();
    abandoned.clear();
    DestroyMessageTarget(eventTarget);
}

DWORD MediaDevices::Execute(std::wstring_view text, std::wstring& reply, HWND notifyTarget) {
    reply.clear();
    ReapAbandoned();
    MediaCommand command;
    if (const DWORD error = MediaCommand::Parse(text, command)) return error;
    if (command.verb == MediaVerb::Open) return Open(command);

    const auto found = devices.find(command.alias);
    if (found == devices.end()) return MCIERR_INVALID_DEVICE_NAME;
    Device& device = found->second;
    // Destroying the pipeline here would join its preroll thread and block the main thread, so it
    // moves to the abandoned list and the alias is free at once. No notification can be pending,
    // since Play settles the device before it stores a target.
    if (command.verb == MediaVerb::Close && device.preparing && !device.pipeline->IsPrepared()) {
        device.pipeline->Abandon();
        abandoned.push_back(std::move(device.pipeline));
        devices.erase(found);
        return 0;
    }
    // These three verbs never wait for a preroll: the length of a device still preparing was read
    // from its file when it opened.
    const bool needsPipeline = command.verb != MediaVerb::SetTimeFormat && command.verb != MediaVerb::StatusLength &&
                               command.verb != MediaVerb::Close;
    // A sound that failed to prepare plays as a play that failed; its length and close still work.
    if (needsPipeline && !Settle(device)) return MCIERR_INVALID_FILE;
    switch (command.verb) {
    case MediaVerb::SetTimeFormat:
        return 0;
    case MediaVerb::StatusLength:
        reply = std::to_wstring(device.pipeline->GetLengthMs());
        return 0;
    case MediaVerb::Play:
        return Play(device, command, notifyTarget);
    case MediaVerb::Pause:
        if (device.state == Device::State::Playing) {
            if (device.frameEnd) {
                // Keeps the time left rather than the end: paused at 3 s with the end at 5 s
                // leaves 2 s, and a resume at 9 s then ends at 11 s. With frameEnd empty,
                // DeliverEndsDue passes over the paused play.
                device.frameRemaining = *device.frameEnd - FrameClock::Now();
                device.frameEnd.reset();
            } else {
                device.pipeline->Pause();
            }
            device.state = Device::State::Paused;
        }
        return 0;
    case MediaVerb::Resume:
        if (device.state == Device::State::Paused) {
            if (frameClocked) {
                device.frameEnd = FrameClock::Now() + device.frameRemaining;
            } else {
                device.pipeline->Resume();
            }
            device.state = Device::State::Playing;
        }
        return 0;
    case MediaVerb::Stop:
        // An end message already queued for this play still matches the epoch, but it finds no
        // target left and reports nothing more.
        Notify(device, MCI_NOTIFY_ABORTED);
        device.pipeline->Pause();
        device.state = Device::State::Stopped;
        device.frameEnd.reset();
        return 0;
    case MediaVerb::SetVolume:
        return SetVolume(device, command.volume);
    case MediaVerb::Close:
        // Must come before the erase, which destroys the device that `device` refers to.
        Notify(device, MCI_NOTIFY_ABORTED);
        devices.erase(found);
        return 0;
    case MediaVerb::Open:
        break;
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
}

DWORD MediaDevices::Open(const MediaCommand& command) {
    if (devices.contains(command.alias)) return MCIERR_DUPLICATE_ALIAS;
    if (!runtime.Start()) return MCIERR_CANNOT_LOAD_DRIVER;
    // The pipeline tags its messages with this id, so it must equal the one stored in the device
    // below. The counter moves on only when the open succeeds.
    auto pipeline = std::make_unique<MediaPipeline>(nextDeviceId, eventTarget);
    // On the frame clock a MIDI file opens as before: nothing is heard, and a run stays repeatable.
    const bool background = command.deviceType == MediaDeviceType::Sequencer && !frameClocked;
    if (const DWORD error = background ? OpenMidi(command, *pipeline) : pipeline->Open(runtime, ToUtf8(command.path))) {
        return error;
    }
    Device device;
    device.id = nextDeviceId++;
    device.pipeline = std::move(pipeline);
    device.preparing = background;
    device.path = command.path;
    devices.emplace(command.alias, std::move(device));
    return 0;
}

// The length has to be known before the thread starts, because a background preroll does not ask
// the stream for its duration. An unreadable file and one whose length cannot be read are refused
// here, before any pipeline is built.
DWORD MediaDevices::OpenMidi(const MediaCommand& command, MediaPipeline& pipeline) {
    const std::string path = ToUtf8(command.path);
    std::string problem;
    if (!FileGuard::CheckReadable(path, FileKind::Sound, problem)) return MCIERR_FILE_NOT_FOUND;
    const auto length = MidiLength::OfFile(path, problem);
    if (!length) return MCIERR_INVALID_FILE;
    return pipeline.OpenInBackground(runtime, path, *length);
}

bool MediaDevices::IsReady(std::wstring_view alias) {
    const auto found = devices.find(std::wstring(alias));
    if (found == devices.end()) return true;
    Device& device = found->second;
    if (device.preparing && !device.pipeline->IsPrepared()) return false;
    // The preroll has ended, so this does not wait for decoding; it only collects the result and
    // writes the notice if it failed.
    Settle(device);
    return true;
}

bool MediaDevices::Settle(Device& device) {
    if (device.preparing) {
        // Cleared first, so the result is taken and the notice written once. The failure itself
        // stays in `failed`, and later commands are refused without waiting.
        device.preparing = false;
        if (device.pipeline->FinishPreparing() != 0) {
            device.failed = true;
            WriteNotice(
                L"sound \"" + device.path +
                L"\" is not played: the file does not decode as a sound (damaged, or not the type its name says)");
        }
    }
    return !device.failed;
}

void MediaDevices::ReapAbandoned() {
    // Only ended prerolls are removed, so the join in the pipeline's destructor has nothing left
    // to wait for.
    std::erase_if(abandoned, [](const std::unique_ptr<MediaPipeline>& pipeline) { return pipeline->IsPrepared(); });
}

DWORD MediaDevices::Play(Device& device, const MediaCommand& command, HWND notifyTarget) {
    const int length = device.pipeline->GetLengthMs();
    const int to = command.to.value_or(length);
    // Both ends are inclusive: for a length of 5000, 2000 to 5000 is valid, and so is the empty
    // range 5000 to 5000. A length of 0 admits only 0 to 0.
    if (command.from < 0 || command.from > length || to < command.from || to > length) return MCIERR_OUTOFRANGE;
    constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
    if (frameClocked) {
        // Nothing is heard; the play lasts its range in frame time.
        device.frameEnd = FrameClock::Now() + static_cast<std::int64_t>(to - command.from) * kNanosecondsPerMillisecond;
    } else if (!device.pipeline->Play(command.from, command.to)) {
        // Leaves before the previous play's notification and state are touched.
        return MCIERR_HARDWARE;
    }
    // A play replaces the previous one, whose notification (if it asked for one) is aborted.
    Notify(device, MCI_NOTIFY_ABORTED);
    device.state = Device::State::Playing;
    // Set after the abort above, which would otherwise go to the new play's target. Without notify
    // the target is null, and Notify posts nothing.
    device.notifyTarget = command.notify ? notifyTarget : nullptr;
    return 0;
}

DWORD MediaDevices::SetVolume(Device& device, int volume) {
    constexpr int kFullVolume = 1000;
    if (volume < 0 || volume > kFullVolume) return MCIERR_OUTOFRANGE;
    // The cast keeps the fraction: 250 becomes 0.25, where an integer division would give 0 for
    // every volume below 1000.
    device.pipeline->SetVolume(static_cast<double>(volume) / kFullVolume);
    return 0;
}

void MediaDevices::DeliverEndsDue() {
    const std::int64_t now = FrameClock::Now();
    // Ends are gathered before any is reported, so they can be posted in time order rather than
    // map order. With now at 30, a and c ending at 30 and b at 20, the order is b, a, c. The
    // pointers stay valid because nothing is erased from the map meanwhile.
    std::vector<std::pair<std::int64_t, Device*>> ended;
    for (auto& [alias, device] : devices) {
        if (device.frameEnd && *device.frameEnd <= now) ended.emplace_back(*device.frameEnd, &device);
    }
    // The map is in alias order, so plays ending together end in that order.
    std::stable_sort(ended.begin(), ended.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [end, device] : ended) {
        device->frameEnd.reset();
        device->state = Device::State::Stopped;
        Notify(*device, MCI_NOTIFY_SUCCESSFUL);
    }
}

void MediaDevices::Notify(Device& device, WPARAM result) {
    if (!device.notifyTarget) return;
    // The exchange empties the target in the same step, so a later stop, close or replacing play
    // finds nothing to report. The message is queued, not handled here.
    PostMessageToMainThread(
        {std::exchange(device.notifyTarget, nullptr), MM_MCINOTIFY, result, static_cast<LPARAM>(device.id)});
}

// Runs later than the event it reports, so the device may be closed by now; then no id matches and
// the message is dropped. Matching by id rather than alias keeps it from reaching a newer device
// opened under the same alias.
void MediaDevices::OnPipelineMessage(UINT message, WPARAM deviceId, LPARAM epoch) {
    for (auto& [alias, device] : devices) {
        if (device.id != deviceId) continue;
        // Ends and failures of plays that were replaced since are stale.
        if (static_cast<unsigned>(epoch) != device.pipeline->Epoch()) return;
        device.state = Device::State::Stopped;
        Notify(device, message == MediaPipeline::ENDED_MESSAGE ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE);
        return;
    }
}

} // namespace platform
