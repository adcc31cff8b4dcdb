#include "engine/platform/sound/EffectDevice.h"

#include <SDL2/SDL.h>

#include <cstddef>

#include "engine/platform/sound/EffectMixer.h"
#include "engine/platform/sound/SoundDecoder.h"
#include "engine/platform/sound/SoundDevicePresence.h"

namespace platform {

namespace {
// The device's thread asks for the next `length` bytes of the mix.
void SDLCALL Pull(void* mixer, Uint8* stream, int length) {
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * SoundDecoder::CHANNELS);
    static_cast<EffectMixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
}

// SDL's device ids are 32-bit, as the class keeps them.
static_assert(sizeof(SDL_AudioDeviceID) == sizeof(std::uint32_t));
} // namespace

std::unique_ptr<EffectDevice> EffectDevice::Open(EffectMixer& mixer) {
    // Without a server or a playback device, probing only makes the sound libraries print errors.
    if (!MightHaveSoundDevice()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = SoundDecoder::RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = SoundDecoder::CHANNELS;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = &Pull;
    wanted.userdata = &mixer;
    // SDL converts to whatever the device wants, so the mix always has this format.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (opened == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(opened, 0);
    return std::unique_ptr<EffectDevice>(new EffectDevice(opened));
}

EffectDevice::~EffectDevice() {
    // Returns once the device's thread has stopped pulling.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform
