#pragma once
// One media command string taken apart: the verb, the device alias and the verb's arguments.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WinTypes.h"

namespace platform {

enum class MediaVerb { Open, SetTimeFormat, StatusLength, Play, Pause, Resume, Stop, SetVolume, Close };

enum class MediaDeviceType { MpegVideo, WaveAudio, Sequencer };

struct MediaCommand {
    MediaVerb verb = MediaVerb::Close;
    std::wstring alias;
    std::wstring path;                                       // open only: the quoted path, taken as data
    MediaDeviceType deviceType = MediaDeviceType::WaveAudio; // open only
    int from = 0;                                            // play only
    std::optional<int> to;                                   // play only; absent plays to the end
    bool notify = false;                                     // play only
    int volume = 0;                                          // setaudio only, as written (0 to 1000 is valid)

    /// Parses exactly the command forms the engine sends:
    ///   open "<path>" type mpegvideo|waveaudio|sequencer alias <A>
    ///   set <A> time format milliseconds        status <A> length
    ///   play <A> from <n> [to <m>] [notify]     pause|resume|stop|close <A>
    ///   setaudio <A> volume to <n>
    /// Words are separated by spaces. A path is a single word or a text in double quotes that holds no
    /// double quote of its own. Returns 0 and fills `out`, or a MCIERR_ code: unknown verb
    /// (UNRECOGNIZED_COMMAND), unknown device type (INVALID_DEVICE_NAME), a quote left open
    /// (NO_CLOSING_QUOTE), a number that is not a decimal int (BAD_INTEGER), a word missing
    /// (MISSING_PARAMETER), a time format other than milliseconds (BAD_TIME_FORMAT), anything else that
    /// does not fit (UNRECOGNIZED_KEYWORD). Any thread.
    static DWORD Parse(std::wstring_view text, MediaCommand& out);
};

} // namespace platform
