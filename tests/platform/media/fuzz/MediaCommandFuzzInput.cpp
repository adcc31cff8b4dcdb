/*
 * Turns fuzz bytes into sound commands and tests the parser against known answers. Free text that
 * parses is written out by Write, parsed again and compared by Same; commands built from a name
 * and numbers must give those same values back. Both checks return 0 when the parser held and 1
 * when it did not, and the entry function passes that on.
 */
#include "tests/platform/media/fuzz/MediaCommandFuzzInput.h"

#include <cstring>
#include <string>

#include "engine/platform/media/MediaCommand.h"
#include "engine/platform/media/MediaCommands.h"
#include "engine/platform/media/MediaErrors.h"

namespace testing_support {

namespace {
using platform::MediaCommand;
using platform::MediaDeviceType;
using platform::MediaVerb;

const wchar_t* TypeWord(MediaDeviceType type) {
    switch (type) {
    case MediaDeviceType::MpegVideo:
        return L"mpegvideo";
    case MediaDeviceType::WaveAudio:
        return L"waveaudio";
    default:
        return L"sequencer";
    }
}

// The command in its plainest written form: single spaces, the path always in quotes.
std::wstring Write(const MediaCommand& command) {
    const std::wstring& alias = command.alias;
    switch (command.verb) {
    case MediaVerb::Open:
        return L"open \"" + command.path + L"\" type " + TypeWord(command.deviceType) + L" alias " + alias;
    case MediaVerb::SetTimeFormat:
        return L"set " + alias + L" time format milliseconds";
    case MediaVerb::StatusLength:
        return L"status " + alias + L" length";
    case MediaVerb::Play: {
        std::wstring text = L"play " + alias + L" from " + std::to_wstring(command.from);
        // An absent end is left out rather than written as a number, so that absent and 0 stay
        // different after the second parse.
        if (command.to) text += L" to " + std::to_wstring(*command.to);
        return command.notify ? text + L" notify" : text;
    }
    case MediaVerb::Pause:
        return L"pause " + alias;
    case MediaVerb::Resume:
        return L"resume " + alias;
    case MediaVerb::Stop:
        return L"stop " + alias;
    case MediaVerb::SetVolume:
        return L"setaudio " + alias + L" volume to " + std::to_wstring(command.volume);
    default:
        return L"close " + alias;
    }
}

// Fields the verb does not use are compared too, so the parser may not leave differing leftovers
// in them.
bool Same(const MediaCommand& a, const MediaCommand& b) {
    return a.verb == b.verb && a.alias == b.alias && a.path == b.path && a.deviceType == b.deviceType &&
           a.from == b.from && a.to == b.to && a.notify == b.notify && a.volume == b.volume;
}

int CheckCommand(const std::wstring& text) {
    MediaCommand parsed;
    // Refusing free text is a valid outcome; only accepted text has to survive the round trip.
    if (MediaCommand::Parse(text, parsed) != 0) return 0;
    MediaCommand again;
    if (MediaCommand::Parse(Write(parsed), again) != 0 || !Same(parsed, again)) return 1;
    // An open command stops here: sending it would reach for whatever file the input names, and an
    // opened device would upset the unknown-alias check below.
    if (parsed.verb == MediaVerb::Open) return 0;
    wchar_t reply[8] = L"";
    return platform::SendMediaCommand(text, reply, 8, nullptr) == platform::MCIERR_INVALID_DEVICE_NAME ? 0 : 1;
}

// Four bytes of the input as an int, zero-filled at its end.
int TakeInt(const std::uint8_t*& data, std::size_t& size) {
    std::uint32_t bits = 0;
    const std::size_t taken = size < 4 ? size : 4;
    std::memcpy(&bits, data, taken);
    // Both arguments are references, so successive calls take successive numbers from the input.
    data += taken;
    size -= taken;
    return static_cast<int>(bits);
}

// The commands Audio builds from a file name, its alias and the numbers of a play and a volume.
int CheckBuiltCommands(const std::uint8_t* data, std::size_t size) {
    // The order of the three reads fixes the input's layout: 12 bytes of numbers, then the name.
    // With 12 bytes or fewer the name is empty and must still be accepted as an empty path.
    const int from = TakeInt(data, size);
    const int to = TakeInt(data, size);
    const int volume = TakeInt(data, size);
    const std::wstring name(data, data + size);
    // The cast keeps the remainder free of a minus sign: with a 32-bit unsigned, -1 becomes
    // 4294967295 and gives audio295.
    const std::wstring alias = L"audio" + std::to_wstring(static_cast<unsigned>(from) % 1000);
    MediaCommand parsed;
    const DWORD opened = MediaCommand::Parse(L"open \"" + name + L"\" type waveaudio alias " + alias, parsed);
    // A name with a quote could end the path early and smuggle words in: it must be refused instead.
    if (name.find(L'"') != std::wstring::npos) {
        if (opened == 0) return 1;
    } else if (opened != 0 || parsed.path != name || parsed.alias != alias) {
        return 1;
    }
    const std::wstring play =
        L"play " + alias + L" from " + std::to_wstring(from) + L" to " + std::to_wstring(to) + L" notify";
    if (MediaCommand::Parse(play, parsed) != 0 || parsed.from != from || parsed.to != to || !parsed.notify) return 1;
    const std::wstring setVolume = L"setaudio " + alias + L" volume to " + std::to_wstring(volume);
    if (MediaCommand::Parse(setVolume, parsed) != 0 || parsed.volume != volume) return 1;
    return 0;
}
} // namespace

int RunMediaCommandFuzzInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Only the lowest bit chooses, so 0x00 and 0x02 both lead to the free-text check.
    const bool built = (data[0] & 1) != 0;
    ++data;
    --size;
    if (built) return CheckBuiltCommands(data, size);
    return CheckCommand(std::wstring(data, data + size));
}

} // namespace testing_support
