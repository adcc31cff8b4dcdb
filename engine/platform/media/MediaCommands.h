#pragma once
// The media-command layer: sounds opened, played and closed through text commands, with the end of a
// play reported to a message target on the main thread's queue.

#include <functional>
#include <string_view>

#include "engine/platform/WinTypes.h"

namespace platform {

/// Runs one media command (the forms are listed in MediaCommand.h). `reply` (may be null when
/// `replyLength` is 0) receives the text reply with a terminator: the length in decimal milliseconds
/// for "status <A> length", empty text otherwise. For "play ... notify", MM_MCINOTIFY is posted to
/// `notifyTarget` with wParam MCI_NOTIFY_SUCCESSFUL when the play runs to its end, MCI_NOTIFY_ABORTED
/// when it is stopped, replaced or closed first, MCI_NOTIFY_FAILURE when the stream breaks, and lParam
/// the device id; a null target gets nothing. GStreamer is initialised by the first open.
/// Returns 0 on success, else a MCIERR_ code (MediaErrors.h): unknown command, unknown alias
/// (INVALID_DEVICE_NAME), alias already open (DUPLICATE_ALIAS), no such file (FILE_NOT_FOUND), a file
/// that does not decode (INVALID_FILE), a position or volume out of range (OUTOFRANGE), a reply that
/// does not fit (PARAM_OVERFLOW), a play the pipeline refused (HARDWARE). Pause and resume change
/// nothing unless the device is playing or paused; a pending notification stays pending while paused.
/// Main thread.
DWORD SendMediaCommand(std::wstring_view command, wchar_t* reply, UINT replyLength, HWND notifyTarget);

/// Whether the device `alias` takes a command now without waiting. A MIDI file ("type sequencer") opens
/// with its length read from the file while its decoder prepares on another thread (it reads the whole
/// file first); until that ends this is false, and a command that plays, pauses, resumes, stops or sets
/// the volume waits for it. True for every other device and for an unknown alias. A file that then fails
/// to prepare is said once on standard error, and those commands fail with MCIERR_INVALID_FILE. On the
/// frame clock a MIDI file is prepared when it opens. Main thread.
bool IsMediaDeviceReady(std::wstring_view alias);

/// Makes the audio sink of the sounds opened from now on: `factory` returns a new GstElement*
/// (floating) with a pad named "sink". An empty function restores the default (the sound device, or a
/// fake sink that keeps real time when there is none). For tests and benchmarks. Main thread.
void SetMediaAudioSinkFactory(std::function<void*()> factory);

/// Makes the sounds opened from now on play into a sink that makes no sound and keeps real time, as
/// when there is no sound device. Main thread.
void UseSilentMediaSink();

/// On: sounds follow the frame clock of a driven run (FrameClock.h). Nothing is played; a play lasts
/// its range (or to the sound's end) in frame time, pause and resume hold and continue that time, and
/// DeliverMediaEndsDue reports the ends the frame clock has reached. Off: sounds play again. Main thread.
void SetMediaFrameClocked(bool on);

/// On the frame clock: posts the successful end notification of every play whose end the frame time
/// has reached, earliest first (ends at the same time in alias order). Main thread.
void DeliverMediaEndsDue();

/// Calls `observer` with every command, before it runs; an empty function removes it. For tests.
/// Main thread.
void SetMediaCommandObserver(std::function<void(std::wstring_view command)> observer);

} // namespace platform
