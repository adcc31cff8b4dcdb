#pragma once
// Whether a sound device might be there, and the one line that says there is none.

namespace platform {

/// A sound server's socket or an ALSA playback device exists. Without either, probing the outputs only
/// makes the sound libraries print their errors (ALSA, OpenAL, PulseAudio) on standard error. Any thread.
bool MightHaveSoundDevice();

/// Writes "no sound device: sounds play silently" the first time it is called in the process, for
/// Audio and effects alike. Any thread.
void NoteNoSoundDevice();

} // namespace platform
