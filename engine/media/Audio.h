#pragma once

#include <deque>
#include <optional>

#include "engine/events/Caller.h"
#include "engine/platform/WinTypes.h"
#include "engine/types/String.h"

/// One sound (MP3, WAV, MIDI, Ogg Vorbis, FLAC or Opus) on its own media device, opened for the
/// object's lifetime under the alias "audio<N>". Playback requests are queued as command strings and sent one per
/// SendNextCommand, which the game calls regularly (for example once per frame). When a play runs to its end the Audio
/// replays it from the start if looping, else notifies its listeners. Everything, listeners' HandleAction included,
/// runs on the main thread.
class Audio : public Caller {
public:
    /// Opens the file when its name ends with ".mp3", ".wav", ".mid", ".ogg", ".flac" or ".opus"
    /// (case-sensitive); otherwise the Audio stays closed, with no alias, and the alias counter does not
    /// advance.
    explicit Audio(const String& fileName);
    /// Writes the resource of type "MP3", "WAV", "MID", "OGG", "FLAC" or "OPUS" (exact) to a file below
    /// the current folder, named temp/ + alias + the type's file ending (temp/audio0.wav for the first),
    /// and opens that file; any other type leaves the Audio closed. When temp/ cannot be written the
    /// file goes to the process's private folder instead (one line on standard error says where). The
    /// file is removed when the process ends. A missing resource writes no file and does not open.
    Audio(int resourceId, const String& resourceType);
    /// Closes the device at once; commands still queued are never sent.
    ~Audio() override;

    /// Queues a play from `msecStart` to `msecStop` (-1: the end) when stopped, a resume (positions
    /// ignored) when paused; nothing when already playing.
    void Play(int msecStart = 0, int msecStop = -1);
    /// Queues a pause when playing and not paused.
    void Pause();
    /// Queues a stop when playing (or paused).
    void Stop();
    /// Keeps the volume within 0 to 100 and queues it (as 0 to 1000 for the device).
    void SetVolume(int volume);
    /// The volume last set, 0 to 100.
    int GetVolume() const { return volume; }
    /// Whether the end of playback starts it again from the beginning instead of notifying.
    void SetLooping(bool looping);
    /// Whether the sound starts again at its end.
    bool IsLooping() const { return looping; }
    /// What has been requested, not yet what the device does: these change when a command is queued.
    bool IsPlaying() const { return playing; }
    /// Whether a pause was requested last.
    bool IsPaused() const { return paused; }
    /// Length in milliseconds as the device reported it when opened; 0 when it did not open.
    int GetLength() const { return length; }
    /// The file that was opened (for a resource, the extracted file).
    String GetPath() const { return path; }
    /// The device alias, "audio<N>"; empty when the type was not supported.
    String GetAlias() const { return alias; }
    /// Whether the device opened.
    bool IsOpen() const { return notifyWindow != nullptr; }

    /// Sends the oldest queued command, if any; exactly one per call, its result not examined. While a MIDI
    /// file is still being prepared (its length is known from the start) nothing is sent: the commands
    /// wait in order.
    void SendNextCommand();

    /// CallerType::Audio.
    CallerType GetCallerType() const override { return CallerType::Audio; }

private:
    /// Opens the device on the file; the media layer's error, 0 when it opened.
    DWORD OpenDevice(const String& fileName);
    void SendCommand(const String& command);
    /// Writes the resource to temp/<fileName>, or to the process's private folder when temp/ cannot be
    /// written; the file written, or nothing (after saying why) when the program has no such resource
    /// or no file could be written.
    static std::optional<String> ExtractResourceToFile(int resourceId, const String& resourceType,
                                                       const String& fileName);
    /// The notification target's procedure: the end of a play with notify arrives here.
    LRESULT NotifyWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    std::deque<String> commandQueue;
    String path{L""};
    String alias{L""};
    bool playing = false;
    bool paused = false;
    bool looping = false;
    HWND notifyWindow = nullptr;
    int length = 0;
    int volume = 100;

    static int aliasCounter;
};
