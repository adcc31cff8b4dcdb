/*
 * Turns the text of an input script into a list of events stamped with frame numbers, or into a
 * one-line error. Load reads the bytes and hands them to Parse, which cuts them into lines, checks
 * each frame number and passes the rest of the line to ParseEvent through the same LineReader.
 * ParseEvent fills the event and keeps the last word it looked at in `found`, from which Parse
 * builds its "expected ..., found ..." message. Parse collects into a local script and hands it
 * over only when every line fits, so a failed parse leaves the caller's script empty.
 */
#include "engine/platform/headless/InputScript.h"

#include <charconv>
#include <optional>

#include "engine/platform/FileGuard.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/SyntheticInput.h"
#include "engine/platform/headless/KeyNames.h"

namespace platform {

namespace {

// The messages in ParseEvent spell this limit and the wheel's out by hand, so a change here needs
// a change there.
constexpr int kLargestCoordinate = 32767;
constexpr long long kLargestFrame = 1'000'000'000'000LL;
constexpr int kLargestKeyCode = 254;
constexpr int kNotch = 120;             // WHEEL_DELTA
// 273 notches of 120 make 32760; one more would be 32880, past the signed 16-bit maximum of 32767.
constexpr int kLargestDistance = 32760; // the most notches' distance that 16 signed bits carry

// Accepts a word only if all of it is decimal digits and its value lies in [low, high]. The first
// character is checked because from_chars would take a minus sign; "12x" fails because `end` stops
// at the x, and a value too big for long long comes back as a `problem`.
std::optional<long long> Number(std::string_view word, long long low, long long high) {
    if (word.empty() || word.front() < '0' || word.front() > '9') return std::nullopt;
    long long value = 0;
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (problem != std::errc() || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
    return value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            // A continuation byte with no lead, C0 or C1 (which could only start overlong forms),
            // or F5 and above.
            return false;
        }
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro
            // sign.
            point = (point << 6) | (next & 0x3F);
        }
        // The lead byte alone can't rule these out: E0 80 80 decodes to 0, which is overlong, ED
        // A0 80 to the surrogate D800, and F4 90 80 80 to 0x110000. Two-byte forms need no check,
        // as leads from C2 give at least 0x80.
        if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) || point > 0x10FFFF ||
            (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// One line taken apart word by word; the rest of the line stays available for text.
class LineReader {
public:
    explicit LineReader(std::string_view text) : line(text) {}
    // Gives an empty view once the line is used up, which callers take as a missing word. It stops
    // on the blank after the word without consuming it; Rest relies on that to drop exactly one
    // blank.
    std::string_view Next() {
        while (at < line.size() && IsBlank(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) ++at;
        return line.substr(start, at - start);
    }
    /// What follows the single blank after the last word read.
    std::string_view Rest() const { return at + 1 <= line.size() ? line.substr(at + 1) : std::string_view(); }
    bool AtEnd() {
        std::size_t probe = at;
        while (probe < line.size() && IsBlank(line[probe])) ++probe;
        return probe == line.size();
    }

private:
    // A view only: the script's text must outlive the reader and the words it returns.
    std::string_view line;
    std::size_t at = 0;
};

// Quotes a word for a message; an empty one means that the line ended too soon.
std::string Shown(std::string_view word) {
    if (word.empty()) return "the end of the line";
    return "\"" + std::string(word) + "\"";
}

// A keysym name first (the digits are keys' names too), else a virtual-key code that some key has.
int KeyCode(std::string_view word) {
    // Names win over codes: "7" is the 7 key, not code 7, while "37" is no name and so is read as
    // virtual-key code 37.
    if (const int named = VirtualKeyFromKeyName(word); named != 0) return named;
    const auto code = Number(word, 1, kLargestKeyCode);
    if (!code) return 0;
    const int key = static_cast<int>(*code);
    return platform::ScancodeFromVirtualKey(key) != 0 ? key : 0;
}

// Reads the event after the frame number; returns what was expected when it does not fit, else empty.
std::string ParseEvent(LineReader& reader, ScriptEvent& event, std::string& found) {
    const std::string_view verb = reader.Next();
    found = Shown(verb);
    if (verb == "quit") {
        event.kind = ScriptEvent::Kind::Quit;
    } else if (verb == "text") {
        // Only one blank is dropped after the verb, so a second space in front of the text is
        // typed too.
        const std::string_view text = reader.Rest();
        found = Shown(text);
        if (text.empty()) return "text to type after \"text \"";
        if (!IsValidUtf8(text)) return "text in UTF-8";
        event.kind = ScriptEvent::Kind::Text;
        event.text = std::string(text);
        // Returns before the check for extra words below: Rest does not move the reader, so that
        // check would take the text itself for an extra word.
        return {};
    } else if (verb == "key") {
        const std::string_view direction = reader.Next();
        found = Shown(direction);
        if (direction != "down" && direction != "up") return "\"down\" or \"up\" after \"key\"";
        event.kind = direction == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
        const std::string_view key = reader.Next();
        found = Shown(key);
        event.key = KeyCode(key);
        if (event.key == 0) return "a key: an X keysym name such as Left, space, Return or a, or a virtual-key code";
    } else if (verb == "mouse") {
        const std::string_view action = reader.Next();
        found = Shown(action);
        if (action == "move") {
            event.kind = ScriptEvent::Kind::MouseMove;
            // `found` is renewed for each coordinate, so the message shows the one that failed;
            // with y missing it says "the end of the line".
            for (int* coordinate : {&event.x, &event.y}) {
                const std::string_view word = reader.Next();
                found = Shown(word);
                const auto value = Number(word, 0, kLargestCoordinate);
                if (!value) return "x and y as whole numbers from 0 to 32767 after \"mouse move\"";
                *coordinate = static_cast<int>(*value);
            }
        } else if (action == "down" || action == "up") {
            event.kind = action == "down" ? ScriptEvent::Kind::MouseDown : ScriptEvent::Kind::MouseUp;
            const std::string_view button = reader.Next();
            found = Shown(button);
            if (button != "left" && button != "right")
                return "\"left\" or \"right\" after \"mouse down\" or \"mouse up\"";
            event.left = button == "left";
        } else {
            return "\"move\", \"down\" or \"up\" after \"mouse\"";
        }
    } else if (verb == "wheel") {
        const std::string_view word = reader.Next();
        found = Shown(word);
        // Number refuses signs, so the minus is taken off first and put back at the end: "-240" is
        // checked as 240, two notches, and stored as -240. The lower bound of one notch refuses 0
        // and "-0".
        const bool negative = word.starts_with('-');
        const auto size = Number(negative ? word.substr(1) : word, kNotch, kLargestDistance);
        if (!size || *size % kNotch != 0)
            return "a distance after \"wheel\": a multiple of 120 from -32760 to 32760, not 0";
        event.kind = ScriptEvent::Kind::Wheel;
        event.distance = static_cast<int>(negative ? -*size : *size);
    } else {
        return "an event: key, text, mouse, wheel or quit";
    }
    // Each event but text must end its line here: "5 quit now" fails with "now" as what was found.
    const std::string_view extra = reader.Next();
    found = Shown(extra);
    if (!extra.empty()) return "the end of the line";
    return {};
}

} // namespace

bool InputScript::Parse(std::string_view text, const std::string& name, InputScript& out, std::string& error) {
    // Cleared before anything can fail, so that no events of an earlier script remain after an
    // error.
    out = InputScript();
    InputScript parsed;
    // Starts at the lowest frame allowed, so the first line passes the order check whatever its
    // frame.
    long long lastFrame = 1;
    std::size_t eventsInFrame = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline; `start` then becomes one past the size and ends the
        // loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Files with CRLF line ends would otherwise carry the '\r' into the last word or the typed
        // text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        LineReader reader(line);
        const std::string_view first = reader.Next();
        // Skipped lines have already been counted, so the line numbers in messages match the file.
        if (first.empty() || first.front() == '#') continue;
        const auto where = name + ":" + std::to_string(lineNumber) + ": expected ";
        const auto frame = Number(first, 1, kLargestFrame);
        if (!frame) {
            error = where + "a frame number from 1, found " + Shown(first);
            return false;
        }
        if (*frame < lastFrame) {
            error = where + "a frame number of at least " + std::to_string(lastFrame) +
                    " (frames never go down), found " + Shown(first);
            return false;
        }
        ScriptEvent event;
        event.frame = *frame;
        event.line = lineNumber;
        std::string found;
        if (const std::string expected = ParseEvent(reader, event, found); !expected.empty()) {
            error = where + expected + ", found " + found;
            return false;
        }
        // One counter is enough because frames never go down: once the number changes, no later
        // line can add to the earlier frame.
        if (*frame != lastFrame) eventsInFrame = 0;
        eventsInFrame += event.kind == ScriptEvent::Kind::Text ? SyntheticInput::TextEvents(event.text) : 1;
        // Text counts as its number of pieces, so a single long text line can go over the limit
        // alone. Exactly kMostEventsPerFrame events still pass.
        if (eventsInFrame > kMostEventsPerFrame) {
            error = where + "at most " + std::to_string(kMostEventsPerFrame) + " events in frame " +
                    std::to_string(*frame) + " (text is one event per 31 bytes), found more";
            return false;
        }
        lastFrame = *frame;
        parsed.events.push_back(std::move(event));
    }
    out = std::move(parsed);
    return true;
}

// When the file can't be read, `out` is left as it was; Parse, once reached, clears it first.
bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    std::string problem;
    const auto bytes = FileGuard::ReadWhole(path, FileKind::Script, problem);
    if (!bytes) {
        // A missing script keeps its short line; anything else that is not a script says what it is.
        error = path + ": cannot read the input script" + (problem == FileGuard::kNoSuchFile ? "" : ": " + problem);
        return false;
    }
    // The view points into `bytes`, which lives until Parse returns; events keep their own copy of
    // any text. The path serves as the script's name, so messages start with it.
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path, out, error);
}

} // namespace platform
