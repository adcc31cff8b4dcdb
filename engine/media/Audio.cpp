/*
 * Plays one sound through a media device driven by text commands. The constructors open the device
 * at once, after writing a resource out to a file if need be, while Play, Pause, Stop and
 * SetVolume only change the object's state and append a command. SendNextCommand later hands the
 * queue to the device one command at a time. The end of a play comes back through
 * NotifyWindowProc, which either queues a replay or tells the listeners. A failed open is
 * explained on standard error and does not throw or end the program.
 */
#include "engine/media/Audio.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <system_error>

#include "engine/platform/MessageBox.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/PrivateFolder.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/media/MediaCommands.h"
#include "engine/platform/media/MediaErrors.h"
#include "engine/platform/resources/Resources.h"

// Shared by all Audio objects so that no two get the same alias. It advances for each supported
// type, even when the open then fails.
int Audio::aliasCounter = 0;

namespace {

struct SoundType {
    const wchar_t* fileEnding;
    const wchar_t* resourceType;
    const wchar_t* deviceType;
};

// The one table behind file endings, resource types and device types; the notices list their
// supported types from it too, so a new row is enough to extend all of them.
constexpr SoundType kSoundTypes[] = {
    {L".mp3", L"MP3", L"mpegvideo"},
    {L".wav", L"WAV", L"waveaudio"},
    {L".mid", L"MID", L"sequencer"},
    // Compressed formats the decoder plays like MP3, on the same kind of device.
    {L".ogg", L"OGG", L"mpegvideo"},
    {L".flac", L"FLAC", L"mpegvideo"},
    {L".opus", L"OPUS", L"mpegvideo"},
};

constexpr UINT kLengthReplySize = 100;
constexpr wchar_t kExtractFolder[] = L"temp/";

const SoundType* TypeOfFile(const String& fileName) {
    for (const SoundType& type : kSoundTypes) {
        if (fileName.EndsWith(type.fileEnding)) return &type;
    }
    return nullptr;
}

const SoundType* TypeOfResource(const String& resourceType) {
    for (const SoundType& type : kSoundTypes) {
        if (resourceType.Equals(type.resourceType)) return &type;
    }
    return nullptr;
}

std::filesystem::path ToPath(const String& text) { return platform::ToUtf8(text.ToWideText()); }

// A sound that is not played says why on standard error; the sound itself stays silent, as before.
std::wstring SupportedEndings(bool resourceTypes) {
    std::wstring list;
    for (const SoundType& type : kSoundTypes) {
        if (!list.empty()) list += L", ";
        list += resourceTypes ? type.resourceType : type.fileEnding;
    }
    return list;
}

// Reports only what can be known before the open: an unsupported ending or a missing file. It
// decides nothing; the constructor does its own type check afterwards.
void ExplainUnplayableFile(const String& fileName) {
    const std::wstring name = L"sound \"" + std::wstring(fileName.ToWideText()) + L"\" is not played: ";
    if (TypeOfFile(fileName) == nullptr) {
        platform::WriteNotice(name + L"its type is not supported (the name must end in " + SupportedEndings(false) +
                              L")");
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(ToPath(fileName), error)) {
        const std::string folder = std::filesystem::current_path(error).string();
        platform::WriteNotice(name + L"the file does not exist (looked for from " + platform::FromUtf8(folder) + L")");
    }
}

// Writes a sound taken out of a resource; it goes when the process ends, and so does temp/ when this
// made it and nothing else is in it. A file that cannot be written in full is not left.
bool WriteExtractedFile(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    std::error_code failed;
    const std::filesystem::path folder = file.parent_path();
    // create_directory returns true only when it made the folder, so a temp/ that was already
    // there is not registered for removal.
    if (std::filesystem::create_directory(folder, failed)) platform::PrivateFolder::RemoveAtExit(folder);
    {
        // The inner block closes the stream before the remove below, since some systems refuse to
        // delete an open file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        // Registered before the bytes are written, so the file is covered from the moment it
        // exists.
        platform::PrivateFolder::RemoveAtExit(file);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Small writes may sit in the stream's buffer, so a full disk may show only at the flush.
        if (out.flush()) return true;
    }
    std::filesystem::remove(file, failed);
    return false;
}

// Once per process: where the sounds went when temp/ below the current folder could not be written.
void SayWhereResourcesGo(const std::filesystem::path& folder) {
    static bool said = false;
    if (said) return;
    said = true;
    std::error_code ignored;
    platform::WriteNotice(L"sound resources are written to " + platform::FromUtf8(folder.string()) + L": " +
                          kExtractFolder + L" below " +
                          platform::FromUtf8(std::filesystem::current_path(ignored).string()) + L" cannot be written");
}

// A file that is there but did not open: why, in the same form. A missing file was said already.
void ExplainRefusedFile(const String& fileName, DWORD error) {
    // The file's own state is looked at before the device's error code, because an empty file or a
    // folder is a plainer cause than a number. The order of the tests decides which cause is named
    // when several hold.
    std::error_code failure;
    const std::filesystem::path file = ToPath(fileName);
    const auto status = std::filesystem::status(file, failure);
    if (!std::filesystem::exists(status)) return;
    std::wstring cause;
    if (!std::filesystem::is_regular_file(status)) {
        cause = L"it is not a regular file";
    } else if (std::filesystem::file_size(file, failure) == 0 && !failure) {
        cause = L"the file is empty";
    } else if (error == platform::MCIERR_INVALID_FILE) {
        cause = L"the file does not decode as a sound (damaged, or not the type its name says)";
    } else if (std::wstring_view(fileName.ToWideText()).find(L'"') != std::wstring_view::npos) {
        cause = L"its name holds a double quote, which the sound device cannot take";
    } else if (error == platform::MCIERR_CANNOT_LOAD_DRIVER) {
        cause = L"the sound system could not be started";
    } else {
        cause = L"the sound device refused it (error " + std::to_wstring(error) + L")";
    }
    platform::WriteNotice(L"sound \"" + std::wstring(fileName.ToWideText()) + L"\" is not played: " + cause);
}

} // namespace

Audio::Audio(const String& fileName) {
    ExplainUnplayableFile(fileName);
    if (TypeOfFile(fileName) == nullptr) return;
    alias = String(L"audio") + aliasCounter++;
    path = fileName;
    // The path was checked for existence above, and ExplainRefusedFile is silent for a missing
    // file, so that case gives one notice and not two.
    if (const DWORD error = OpenDevice(path)) ExplainRefusedFile(path, error);
}

Audio::Audio(int resourceId, const String& resourceType) {
    const SoundType* type = TypeOfResource(resourceType);
    if (type == nullptr) {
        platform::WriteNotice(L"sound resource " + std::to_wstring(resourceId) + L" of type \"" +
                              resourceType.ToWideText() + L"\" is not played: the type is not supported (" +
                              SupportedEndings(true) + L")");
        return;
    }
    alias = String(L"audio") + aliasCounter++;
    // The alias must be set by now: it names the extracted file, for example audio0.wav, as well
    // as the device.
    const std::optional<String> extracted = ExtractResourceToFile(resourceId, resourceType, alias + type->fileEnding);
    // Nothing written, nothing opened: a file left below temp/ by an earlier run is not this sound.
    path = extracted.value_or(String(kExtractFolder) + alias + type->fileEnding);
    if (!extracted) return;
    if (const DWORD error = OpenDevice(path); error != 0) ExplainRefusedFile(path, error);
}

// The stop that Stop queues here is never sent, as the queue goes with the object; the close is
// sent directly and ends playback. The message target goes last but must go, because its callback
// holds this object's address.
Audio::~Audio() {
    Stop();
    platform::SendMediaCommand((String(L"close ") + alias).ToWideText(), nullptr, 0, nullptr);
    if (notifyWindow) platform::DestroyMessageTarget(notifyWindow);
}

DWORD Audio::OpenDevice(const String& fileName) {
    String command(L"");
    if (const SoundType* type = TypeOfFile(fileName)) {
        // For a.wav under the first alias this gives: open "a.wav" type waveaudio alias audio0.
        // The quotes keep a name with spaces in one piece.
        command = String(L"open \"") + fileName + L"\" type " + type->deviceType + L" alias " + alias;
    }
    if (const DWORD error = platform::SendMediaCommand(command.ToWideText(), nullptr, 0, nullptr)) return error;

    // Must come before the length query and any play, since the device reads and reports positions
    // in its current time format.
    platform::SendMediaCommand((String(L"set ") + alias + L" time format milliseconds").ToWideText(), nullptr, 0,
                               nullptr);
    wchar_t reply[kLengthReplySize] = L"";
    platform::SendMediaCommand((String(L"status ") + alias + L" length").ToWideText(), reply, kLengthReplySize,
                               nullptr);
    length = String(reply).ToInteger();

    // Created only after a successful open, which is why IsOpen can test this handle alone.
    notifyWindow = platform::CreateMessageTarget(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return NotifyWindowProc(message, wParam, lParam); });
    return 0;
}

// Tries temp/ first and the private folder second. The returned path is the one really written, so
// the caller must open that and not build its own.
std::optional<String> Audio::ExtractResourceToFile(int resourceId, const String& resourceType, const String& fileName) {
    const String local = String(kExtractFolder) + fileName;
    const auto bytes = platform::FindResource(resourceId, resourceType.ToWideText());
    if (!bytes) {
        platform::WriteNotice(L"sound resource " + std::to_wstring(resourceId) + L" of type \"" +
                              resourceType.ToWideText() + L"\" is not played: the program has no such resource");
        return std::nullopt;
    }
    if (WriteExtractedFile(ToPath(local), *bytes)) return local;
    std::string error;
    const std::filesystem::path folder = platform::PrivateFolder::Path(error);
    const std::filesystem::path file = folder / ToPath(fileName);
    // The empty folder is tested first: joined with the file name it would give a bare relative
    // path, and the sound would land in the current folder.
    if (folder.empty() || !WriteExtractedFile(file, *bytes)) {
        platform::WriteNotice(L"sound resource " + std::to_wstring(resourceId) + L" of type \"" +
                              resourceType.ToWideText() + L"\" is not played: neither " + kExtractFolder +
                              L" nor a private folder can be written" +
                              (error.empty() ? L"" : L" (" + platform::FromUtf8(error) + L")"));
        return std::nullopt;
    }
    SayWhereResourcesGo(folder);
    return String(platform::FromUtf8(file.string()).c_str());
}

// Stopped leads to a new play, paused to a resume, and playing to nothing. Play(500, 2000) on
// audio0 queues "play audio0 from 500 to 2000 notify".
void Audio::Play(int msecStart, int msecStop) {
    if (!playing) {
        playing = true;
        paused = false;
        String command = String(L"play ") + alias + L" from " + msecStart;
        if (msecStop != -1) command += String(L" to ") + msecStop;
        // Without "notify" the device would not report the end, and neither looping nor the
        // listeners would work.
        commandQueue.push_back(command + L" notify");
    } else if (paused) {
        paused = false;
        commandQueue.push_back(String(L"resume ") + alias);
    }
}

void Audio::Pause() {
    if (!playing || paused) return;
    paused = true;
    commandQueue.push_back(String(L"pause ") + alias);
}

// Also ends a paused sound, because playing stays true during a pause.
void Audio::Stop() {
    if (!playing) return;
    playing = false;
    paused = false;
    commandQueue.push_back(String(L"stop ") + alias);
}

void Audio::SetVolume(int newVolume) {
    // A request of 150 is kept as 100 and queued as 1000. It is queued even when nothing is
    // playing.
    volume = std::clamp(newVolume, 0, 100);
    commandQueue.push_back(String(L"setaudio ") + alias + L" volume to " + volume * 10);
}

// Queues nothing: the flag is read when a play ends, so it can still be changed during playback.
void Audio::SetLooping(bool on) { looping = on; }

void Audio::SendNextCommand() {
    if (commandQueue.empty()) return;
    // A long MIDI file is still being prepared off the main thread: its commands keep their turn.
    if (!platform::IsMediaDeviceReady(alias.ToWideText())) return;
    SendCommand(commandQueue.front());
    commandQueue.pop_front();
}

void Audio::SendCommand(const String& command) {
    // The target goes along with each queued command, but only those ending in "notify" ask for a
    // message back.
    platform::SendMediaCommand(command.ToWideText(), nullptr, 0, notifyWindow);
}

LRESULT Audio::NotifyWindowProc(UINT message, WPARAM wParam, LPARAM) {
    // Aborted, superseded or failed plays are passed over. The playing test drops an end that
    // arrives after Stop was requested but before the device got the command.
    if (message != MM_MCINOTIFY || wParam != MCI_NOTIFY_SUCCESSFUL || !playing) return 0;
    // Cleared before the branch: Play would otherwise take the sound as still running and queue
    // nothing. A listener that calls Play relies on this too.
    playing = false;
    paused = false;
    if (looping) {
        // Replays the whole sound, even if the play that ended had its own start and stop. It is
        // only queued, so it starts with a later SendNextCommand.
        Play(0, -1);
    } else {
        NotifyListeners();
    }
    return 0;
}
