#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/types/String.h"

/// A short sound decoded once, when it is made, into memory, and played on any free voice: many plays
/// of one effect, and of many effects, sound at once (GameEngine::VOICES of them; a play when all are
/// busy takes the oldest voice). Play does not wait for the sound device and may be called from the
/// main thread and the keyboard thread. Music and long sounds are better played by Audio, which
/// streams them.
class SoundEffect {
public:
    /// Decodes the file (WAV, Ogg Vorbis, FLAC, Opus or MP3, recognised by its contents). A file that
    /// does not decode leaves the effect unloaded, with one line on standard error saying why.
    explicit SoundEffect(String fileName);
    /// Decodes the embedded resource `resourceId` of type `type` (for example "WAV" or "OGG") straight
    /// from memory; no file is written. A missing resource or one that does not decode leaves the
    /// effect unloaded, with one line on standard error.
    SoundEffect(int resourceId, String type);
    /// Stops this effect's voices first.
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    /// The effect of the file, or null (with one line on standard error saying why) when it does not
    /// decode.
    static std::unique_ptr<SoundEffect> Load(String fileName);

    /// Whether the sound decoded.
    bool IsLoaded() const { return !samples.empty(); }
    /// The sound's length in seconds at pitch 1 (0 when not loaded).
    double GetLength() const;

    /// Starts the sound on a voice and returns the voice's id for GameEngine::StopVoice and the other
    /// voice calls. `volume` 0 to 1, `pan` -1 (left) to 1 (right), `pitch` the speed (2: an octave
    /// up and half as long; kept within 1/16 to 16). Returns -1 when it cannot play (not loaded, or a
    /// pitch that is not a positive number), with one line on standard error the first time. Main
    /// thread or keyboard thread.
    int Play(double volume = 1.0, double pan = 0.0, double pitch = 1.0);

private:
    SoundEffect() = default;
    void Decode(const std::wstring& source, const void* bytes, std::size_t size);
    void LoadFile(const String& fileName);
    void ExplainRefusedPlay(const std::wstring& cause);

    // Interleaved stereo frames at the mixer's rate.
    std::vector<float> samples;
    std::wstring name;
    std::atomic<bool> refusalWritten{false};
};
