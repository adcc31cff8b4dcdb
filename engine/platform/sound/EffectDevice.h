#pragma once
// The sound device the effects play on: SDL's audio output with a small buffer, whose thread pulls the
// mix from EffectMixer.

#include <SDL2/SDL.h>

#include <memory>

namespace platform {

class EffectMixer;

class EffectDevice {
public:
    /// Frames of the device buffer: 256 at 48 kHz is 5.3 ms.
    static constexpr int BUFFER_FRAMES = 256;

    /// Opens and starts the default output, or null when there is none (no line is written). Main thread.
    static std::unique_ptr<EffectDevice> Open(EffectMixer& mixer);

    ~EffectDevice();
    EffectDevice(const EffectDevice&) = delete;
    EffectDevice& operator=(const EffectDevice&) = delete;

private:
    explicit EffectDevice(SDL_AudioDeviceID opened) : device(opened) {}
    static void SDLCALL Pull(void* mixer, Uint8* stream, int length);

    SDL_AudioDeviceID device;
};

} // namespace platform
