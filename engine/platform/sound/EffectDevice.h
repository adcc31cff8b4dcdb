#pragma once
// The sound device the effects play on: SDL's audio output with a small buffer, whose thread pulls the
// mix from EffectMixer. The implementation is in engine/platform/sdl.

#include <cstdint>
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
    explicit EffectDevice(std::uint32_t opened) : device(opened) {}

    std::uint32_t device; // SDL's audio device id
};

} // namespace platform
