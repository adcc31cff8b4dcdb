/*
 * Runs raw bytes through the parser and gives back 0 or the number of the first broken promise. An
 * accepted script goes to CheckScript, which walks the events in order and passes each one on to
 * CheckEvent; a refused one is judged by its error text and its lack of events. Codes 2 to 4
 * concern order and count, 5 to 7 the outcome of Parse, and 10 to 14 a single event.
 */
#include "tests/platform/headless/fuzz/InputScriptFuzzInput.h"

#include <string>
#include <string_view>

#include "engine/platform/SyntheticInput.h"
#include "engine/platform/headless/InputScript.h"

namespace testing_support {

namespace {

using platform::ScriptEvent;

// 0 when the event is within its kind's ranges, else the number of the broken promise.
int CheckEvent(const ScriptEvent& event) {
    switch (event.kind) {
    case ScriptEvent::Kind::KeyDown:
    case ScriptEvent::Kind::KeyUp:
        return event.key >= 1 && event.key <= 254 ? 0 : 10;
    case ScriptEvent::Kind::Text:
        return !event.text.empty() && event.text.find('\n') == std::string::npos ? 0 : 11;
    case ScriptEvent::Kind::MouseMove:
        return event.x >= 0 && event.x <= 32767 && event.y >= 0 && event.y <= 32767 ? 0 : 12;
    case ScriptEvent::Kind::Wheel:
        return event.distance != 0 && event.distance % 120 == 0 && event.distance >= -32760 && event.distance <= 32760
                   ? 0
                   : 13;
    case ScriptEvent::Kind::MouseDown:
    case ScriptEvent::Kind::MouseUp:
    case ScriptEvent::Kind::Quit:
        return 0;
    }
    // Reached only when the kind is none of those listed, so a new kind fails until it gets a
    // case.
    return 14;
}

int CheckScript(const platform::InputScript& script) {
    long long frame = 1;
    int line = 0;
    std::size_t inFrame = 0;
    for (const ScriptEvent& event : script.GetEvents()) {
        if (event.frame < frame) return 2;
        // Frames may repeat but lines may not: a line yields at most one event.
        if (event.line <= line) return 3;
        if (event.frame != frame) inFrame = 0;
        frame = event.frame;
        line = event.line;
        // A text event counts for as many queue events as it is split into.
        inFrame += event.kind == ScriptEvent::Kind::Text ? platform::SyntheticInput::TextEvents(event.text) : 1;
        if (inFrame > platform::InputScript::kMostEventsPerFrame) return 4;
        if (const int broken = CheckEvent(event); broken != 0) return broken;
    }
    return 0;
}

} // namespace

int RunInputScriptFuzzInput(const std::uint8_t* data, std::size_t size) {
    // The view carries its length, so zero bytes stay in the text and no terminator is needed.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::InputScript script;
    std::string error;
    // Success with an error text left behind is a broken promise too.
    if (platform::InputScript::Parse(text, "s.txt", script, error)) return error.empty() ? CheckScript(script) : 5;
    if (!script.GetEvents().empty()) return 6;
    if (!error.starts_with("s.txt:") || error.find(": expected ") == std::string::npos) return 7;
    return 0;
}

} // namespace testing_support
