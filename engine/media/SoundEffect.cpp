/*
 * Decodes a whole sound into memory once, from a file or an embedded resource, and hands those
 * samples to the shared mixer for every play. Each way of loading sets the name first, since every
 * notice starts with it, and then ends in Decode, which fills the samples; the effect counts as
 * loaded when they are not empty. Play checks that state and its arguments, then passes the
 * samples with this object as the owner of the voice.
 */
#include "engine/media/SoundEffect.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/resources/Resources.h"
#include "engine/platform/sound/EffectMixer.h"
#include "engine/platform/sound/SoundDecoder.h"

namespace {

constexpr double LOWEST_PITCH = 1.0 / 16;
constexpr double HIGHEST_PITCH = 16.0;

std::filesystem::path ToPath(const String& text) { return platform::ToUtf8(text.ToWideText()); }

} // namespace

SoundEffect::SoundEffect(String fileName) { LoadFile(fileName); }

SoundEffect::SoundEffect(int resourceId, String type) {
    name = L"sound resource " + std::to_wstring(resourceId) + L" of type \"" + type.ToWideText() + L"\"";
    const auto bytes = platform::FindResource(resourceId, type.ToWideText());
    if (!bytes) {
        platform::WriteNotice(name + L" is not loaded: the program has no such resource");
        return;
    }
    Decode(name, bytes->data(), bytes->size());
}

// Play gives the mixer a pointer into the samples, so the voices are stopped here, before the
// members are destroyed.
SoundEffect::~SoundEffect() { platform::EffectMixer::Instance().StopOwner(this); }

std::unique_ptr<SoundEffect> SoundEffect::Load(String fileName) {
    // The default constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SoundEffect> effect(new SoundEffect());
    effect->LoadFile(fileName);
    if (!effect->IsLoaded()) return nullptr;
    return effect;
}

void SoundEffect::LoadFile(const String& fileName) {
    name = L"sound \"" + std::wstring(fileName.ToWideText()) + L"\"";
    const std::filesystem::path path = ToPath(fileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        const std::string folder = std::filesystem::current_path(error).string();
        platform::WriteNotice(name + L" is not loaded: the file does not exist (looked for from " +
                              platform::FromUtf8(folder) + L")");
        return;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The buffer iterators do not touch the stream's state, so this catches a file that did not
    // open, which would otherwise pass for an empty one.
    if (!file.good() && !file.eof()) {
        platform::WriteNotice(name + L" is not loaded: the file cannot be read");
        return;
    }
    Decode(name, bytes.data(), bytes.size());
}

void SoundEffect::Decode(const std::wstring& source, const void* bytes, std::size_t size) {
    std::string error;
    const std::span<const std::byte> data(static_cast<const std::byte*>(bytes), size);
    if (!platform::SoundDecoder::Decode(data, samples, error)) {
        platform::WriteNotice(source + L" is not loaded: it does not decode (" + platform::FromUtf8(error) + L")");
        return;
    }
    // This may move the samples, so it comes before any play has their address.
    samples.shrink_to_fit();
    // The device opens now, so that the first play is as prompt as the later ones.
    platform::EffectMixer::Instance().Prepare();
}

double SoundEffect::GetLength() const {
    // The samples are counted in frames: 96000 stereo values are 48000 frames, and the cast keeps
    // the fraction of a second.
    return static_cast<double>(samples.size() / platform::SoundDecoder::CHANNELS) / platform::SoundDecoder::RATE;
}

int SoundEffect::Play(double volume, double pan, double pitch) {
    if (!IsLoaded()) {
        ExplainRefusedPlay(L"it is not loaded");
        return -1;
    }
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(pitch > 0.0) || !std::isfinite(pitch)) {
        ExplainRefusedPlay(L"its pitch is not a positive number");
        return -1;
    }
    // A pitch of 40 plays at 16, and 0.01 at 0.0625.
    const double speed = std::clamp(pitch, LOWEST_PITCH, HIGHEST_PITCH);
    const double gain = std::isnan(volume) ? 0.0 : volume;
    const double balance = std::isnan(pan) ? 0.0 : pan;
    return platform::EffectMixer::Instance().Play(samples.data(), samples.size() / platform::SoundDecoder::CHANNELS,
                                                  this, gain, balance, speed);
}

void SoundEffect::ExplainRefusedPlay(const std::wstring& cause) {
    // The exchange lets one caller through even when two threads are refused at once; the flag
    // covers both causes, so a later refusal for the other one is silent.
    if (refusalWritten.exchange(true)) return;
    platform::WriteNotice(name + L" is not played: " + cause);
}
