#include "engine/media/Audio.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/MessageBox.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/media/MediaCommands.h"
#include "engine/platform/resources/Resources.h"

int Audio::aliasCounter = 0;

namespace {

struct SoundType {
    const wchar_t* fileEnding;
    const wchar_t* resourceType;
    const wchar_t* deviceType;
};

constexpr SoundType SOUND_TYPES[] = {
    {L".mp3", L"MP3", L"mpegvideo"},
    {L".wav", L"WAV", L"waveaudio"},
    {L".mid", L"MID", L"sequencer"},
    // Compressed formats the decoder plays like MP3, on the same kind of device.
    {L".ogg", L"OGG", L"mpegvideo"},
    {L".flac", L"FLAC", L"mpegvideo"},
    {L".opus", L"OPUS", L"mpegvideo"},
};

constexpr UINT LENGTH_REPLY_SIZE = 100;
constexpr wchar_t EXTRACT_FOLDER[] = L"temp/";

const SoundType* TypeOfFile(const String& fileName) {
    for (const SoundType& type : SOUND_TYPES) {
        if (fileName.EndsWith(type.fileEnding)) return &type;
    }
    return nullptr;
}

const SoundType* TypeOfResource(const String& resourceType) {
    for (const SoundType& type : SOUND_TYPES) {
        if (resourceType.Equals(type.resourceType)) return &type;
    }
    return nullptr;
}

std::filesystem::path ToPath(const String& text) { return platform::ToUtf8(text.ToWideText()); }

// A sound that is not played says why on standard error; the sound itself stays silent, as before.
std::wstring SupportedEndings(bool resourceTypes) {
    std::wstring list;
    for (const SoundType& type : SOUND_TYPES) {
        if (!list.empty()) list += L", ";
        list += resourceTypes ? type.resourceType : type.fileEnding;
    }
    return list;
}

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

} // namespace

Audio::Audio(const String& fileName) {
    ExplainUnplayableFile(fileName);
    if (TypeOfFile(fileName) == nullptr) return;
    alias = String(L"audio") + aliasCounter++;
    path = fileName;
    OpenDevice(path);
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
    path = String(EXTRACT_FOLDER) + alias + type->fileEnding;
    ExtractResourceToFile(resourceId, resourceType, path);
    OpenDevice(path);
}

Audio::~Audio() {
    Stop();
    platform::SendMediaCommand((String(L"close ") + alias).ToWideText(), nullptr, 0, nullptr);
    if (notifyWindow) platform::DestroyMessageTarget(notifyWindow);
}

void Audio::OpenDevice(const String& fileName) {
    String command(L"");
    if (const SoundType* type = TypeOfFile(fileName)) {
        command = String(L"open \"") + fileName + L"\" type " + type->deviceType + L" alias " + alias;
    }
    if (platform::SendMediaCommand(command.ToWideText(), nullptr, 0, nullptr) != 0) return;

    platform::SendMediaCommand((String(L"set ") + alias + L" time format milliseconds").ToWideText(), nullptr, 0,
                               nullptr);
    wchar_t reply[LENGTH_REPLY_SIZE] = L"";
    platform::SendMediaCommand((String(L"status ") + alias + L" length").ToWideText(), reply, LENGTH_REPLY_SIZE,
                               nullptr);
    length = String(reply).ToInteger();

    notifyWindow = platform::CreateMessageTarget(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return NotifyWindowProc(message, wParam, lParam); });
}

void Audio::ExtractResourceToFile(int resourceId, const String& resourceType, const String& filePath) {
    std::error_code ignored;
    std::filesystem::create_directory(ToPath(String(EXTRACT_FOLDER)), ignored);
    const auto bytes = platform::FindResource(resourceId, resourceType.ToWideText());
    std::ofstream file(ToPath(filePath), std::ios::binary | std::ios::trunc);
    if (bytes) file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!bytes) {
        platform::WriteNotice(L"sound resource " + std::to_wstring(resourceId) + L" of type \"" +
                              resourceType.ToWideText() + L"\" is not played: the program has no such resource");
    }
}

void Audio::Play(int msecStart, int msecStop) {
    if (!playing) {
        playing = true;
        paused = false;
        String command = String(L"play ") + alias + L" from " + msecStart;
        if (msecStop != -1) command += String(L" to ") + msecStop;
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

void Audio::Stop() {
    if (!playing) return;
    playing = false;
    paused = false;
    commandQueue.push_back(String(L"stop ") + alias);
}

void Audio::SetVolume(int newVolume) {
    volume = std::clamp(newVolume, 0, 100);
    commandQueue.push_back(String(L"setaudio ") + alias + L" volume to " + volume * 10);
}

void Audio::SetLooping(bool on) { looping = on; }

void Audio::SendNextCommand() {
    if (commandQueue.empty()) return;
    SendCommand(commandQueue.front());
    commandQueue.pop_front();
}

void Audio::SendCommand(const String& command) {
    platform::SendMediaCommand(command.ToWideText(), nullptr, 0, notifyWindow);
}

LRESULT Audio::NotifyWindowProc(UINT message, WPARAM wParam, LPARAM) {
    if (message != MM_MCINOTIFY || wParam != MCI_NOTIFY_SUCCESSFUL || !playing) return 0;
    playing = false;
    paused = false;
    if (looping) {
        Play(0, -1);
    } else {
        NotifyListeners();
    }
    return 0;
}
