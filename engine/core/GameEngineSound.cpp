// The voices of sound effects, kept by the mixer of engine/platform/sound.
#include "engine/core/GameEngine.h"
#include "engine/platform/sound/EffectMixer.h"

// Passes every voice call, with its id and volume unchanged, to the single mixer shared by the
// process. The assertion stops the build if the engine and the mixer disagree on the number of
// voices.
static_assert(GameEngine::VOICES == platform::EffectMixer::VOICES);

void GameEngine::StopVoice(int id) { platform::EffectMixer::Instance().Stop(id); }

void GameEngine::SetVoiceVolume(int id, double volume) { platform::EffectMixer::Instance().SetVolume(id, volume); }

bool GameEngine::IsVoicePlaying(int id) const { return platform::EffectMixer::Instance().IsPlaying(id); }

void GameEngine::StopAllVoices() { platform::EffectMixer::Instance().StopAll(); }

void GameEngine::SetEffectsVolume(double volume) { platform::EffectMixer::Instance().SetMasterVolume(volume); }
