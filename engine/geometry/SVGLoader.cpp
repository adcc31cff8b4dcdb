/*
 * Reads an SVG file as plain text and turns the data of a path element, with a transform
 * attribute, into one platform geometry. Load cuts the two attribute values out of the text, and
 * BuildGeometry parses the transform, has ReadPathData feed the path to a geometry sink and then
 * applies the matrix. ReadPathData loops over the commands, and the Read functions share one
 * ReadState holding the text position, the current point and the control points that smooth curves
 * need. Problems are shown as messages where they are found, and a false return stops the load.
 * The caller's result is written only at the very end, so a failed load leaves it as it was.
 */
#include "engine/geometry/SVGLoader.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/platform/FileGuard.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/geometry/GeometryFactory.h"

namespace {

constexpr const wchar_t* kCommands = L"MmZzLlHhVvCcSsQqTtAa";

void Report(const String& text) { GameEngine::Instance()->ShowMessage(text); }

bool IsCommand(wchar_t c) { return c != 0 && std::wstring_view(kCommands).find(c) != std::wstring_view::npos; }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsRelative(wchar_t command) { return command >= L'a' && command <= L'z'; }

// Length of the longest decimal floating-point number at the start of `text`; 0 when there is none.
std::size_t NumberLength(std::wstring_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == L'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" are numbers, while "." or a
    // lone sign is not.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) ++j;
        const std::size_t exponentStart = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        // The exponent counts only if a digit follows it: "1e-3" has length 4, but "2em" has
        // length 1 and leaves the "em" unread.
        if (j > exponentStart) i = j;
    }
    return i;
}

// The number of a token that NumberLength accepted; out-of-range values saturate as strtod's do.
double ToNumber(std::wstring_view token) {
    std::string narrow(token.begin(), token.end());
    const char* first = narrow.data();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    if (*first == '+') ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, narrow.data() + narrow.size(), value);
    // from_chars leaves value unchanged in this case, so the sign of the exponent decides the
    // replacement: "1e-999" becomes 0 and "-1e999" becomes minus HUGE_VAL.
    if (error == std::errc::result_out_of_range) {
        const auto e = narrow.find_first_of("eE");
        const bool tiny = e != std::string::npos && e + 1 < narrow.size() && narrow[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
        if (narrow[0] == '-') value = -value;
    }
    return value;
}

// sscanf-like reading of `format` where each '%' is a number: literals must match exactly, blanks are
// skipped only before a number. Returns how many numbers were read before the first mismatch.
int ScanFormat(const std::wstring& text, std::wstring_view format, double* numbers) {
    // The array behind numbers needs room for every '%' in the format. For "translate(30)" against
    // "translate(%,%)" the 30 is read, the comma then meets ')' and the result is 1, which is how
    // callers recognise omitted arguments.
    std::size_t pos = 0;
    int count = 0;
    for (const wchar_t f : format) {
        if (f != L'%') {
            if (pos >= text.size() || text[pos] != f) return count;
            ++pos;
            continue;
        }
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        const std::size_t length = NumberLength(std::wstring_view(text).substr(pos));
        if (length == 0) return count;
        numbers[count++] = ToNumber(std::wstring_view(text).substr(pos, length));
        pos += length;
    }
    return count;
}

// The double-quoted value at or after `from`: false when no quote follows.
bool QuotedValue(const std::wstring& text, std::size_t from, std::wstring& value) {
    const std::size_t open = text.find(L'"', from);
    if (open == std::wstring::npos) return false;
    const std::size_t close = text.find(L'"', open + 1);
    // Without a closing quote the value runs to the end of the text.
    value = text.substr(open + 1, close == std::wstring::npos ? std::wstring::npos : close - open - 1);
    return true;
}

bool FindAttribute(const std::wstring& text, std::size_t from, const wchar_t* const (&patterns)[4],
                   std::wstring& value) {
    // The patterns are tried in order, so the first one found anywhere after `from` wins, even if
    // a later pattern occurs earlier in the text. If no quoted value follows the match, the others
    // are not tried.
    for (const wchar_t* pattern : patterns) {
        const std::size_t match = text.find(pattern, from);
        if (match != std::wstring::npos) return QuotedValue(text, match, value);
    }
    return false;
}

// Point reflection: a control point (8, 6) about (10, 10) gives (12, 14), so the curve leaves the
// joint in the direction in which the previous one arrived.
platform::Point2F Reflect(DOUBLE2 about, platform::Point2F control) {
    return (2.0 * about - DOUBLE2(control)).ToPoint2F();
}

} // namespace

// Reading position and drawing state of one path, passed by reference through the Read functions.
// It refers to the text and the sink without owning them, so both must outlive it.
struct SVGLoader::ReadState {
    ReadState(const std::wstring& pathData, platform::GeometrySink& target) : data(pathData), sink(target) {}

    const std::wstring& data;
    platform::GeometrySink& sink;
    std::size_t pos = 0;
    DOUBLE2 cursor;
    // Where the current figure began; closing the figure takes the cursor back here.
    DOUBLE2 startPoint;
    // Second control point of the last cubic curve. Lines, quadratic curves and arcs store their
    // end point instead, so an S after them reflects the current point onto itself.
    platform::Point2F lastControl{0.0f, 0.0f};
    // Meaningful only while `previous` is one of Q, q, T and t; ReadQuadratic checks that before
    // using it.
    platform::Point2F lastQuadraticControl{0.0f, 0.0f};
    // The last command that was read completely, 0 before the first; ReadPathData sets it after
    // ReadCommand returns, so a reader still sees its predecessor here.
    wchar_t previous = 0;
    bool figureOpen = false;

    bool AtEnd() const { return pos >= data.size(); }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(data[pos])) ++pos;
    }
};

SVGLoader::SVGLoader() = default;
SVGLoader::~SVGLoader() = default;

bool SVGLoader::Load(String fileName, std::shared_ptr<platform::Geometry>& result) {
    const std::string path = platform::ToUtf8(fileName.ToWideText());
    std::string problem;
    const auto bytes = platform::FileGuard::ReadWhole(path, platform::FileKind::Geometry, problem);
    if (!bytes) {
        platform::ExplainNextMessage(platform::FileGuard::Describe(path, problem));
        Report(String("Failed to load geometry from file ") + fileName);
        return false;
    }
    // One character per byte; CR LF and LF end lines and are dropped, as a text-mode line reader does.
    std::wstring text;
    text.reserve(bytes->size());
    bool afterReturn = false;
    for (const std::byte value : *bytes) {
        const auto byte = std::to_integer<unsigned char>(value);
        if (byte == '\n') {
            // afterReturn is set only if the last character pushed was the CR, so this removes
            // exactly that one: the bytes a, CR, LF, b become "ab". A CR without LF stays and
            // counts as a blank.
            if (afterReturn) text.pop_back();
        } else {
            text.push_back(static_cast<wchar_t>(byte));
        }
        afterReturn = byte == '\r';
    }
    std::wstring transformText;
    // The result can be ignored: without the attribute transformText stays empty, and
    // ParseTransform makes the identity of it.
    ExtractTransform(text, transformText);
    std::wstring data;
    if (!ExtractPathData(text, data)) {
        Report(String("Malformed geometry information in file ") + fileName);
        return false;
    }
    return BuildGeometry(transformText, data, result);
}

bool SVGLoader::ExtractPathData(const std::wstring& text, std::wstring& value) {
    // The leading blank keeps attributes that merely end in d, such as id=, from matching.
    static const wchar_t* const patterns[4] = {L" d=", L" d =", L" D=", L" D ="};
    const std::size_t element = text.find(L"<path");
    // Without a path element the search starts at the end of the text and so finds nothing.
    return FindAttribute(text, element == std::wstring::npos ? text.size() : element, patterns, value);
}

bool SVGLoader::ExtractTransform(const std::wstring& text, std::wstring& value) {
    static const wchar_t* const patterns[4] = {L"transform=", L"transform =", L"TRANSFORM=", L"TRANSFORM ="};
    return FindAttribute(text, 0, patterns, value);
}

// The first letter selects the function to read. Arguments that cannot be read do not fail the
// load; the parts of the matrix they would set keep their identity values.
MATRIX3X2 SVGLoader::ParseTransform(const std::wstring& value) {
    MATRIX3X2 matrix = MATRIX3X2::CreateIdentityMatrix();
    if (value.empty()) return matrix;
    double n[6] = {};
    switch (value[0]) {
    case L'm': {
        const int count = ScanFormat(value, L"matrix(%,%,%,%,%,%)", n);
        // Ordered as the arguments of matrix() are: "matrix(1,0,0,1,20,30)" leaves the axes alone
        // and puts the origin at (20, 30). With fewer numbers only the leading fields are set.
        double* fields[6] = {&matrix.dirX.x, &matrix.dirX.y, &matrix.dirY.x,
                             &matrix.dirY.y, &matrix.orig.x, &matrix.orig.y};
        for (int i = 0; i < count; ++i) *fields[i] = n[i];
        return matrix;
    }
    case L'r': {
        const int count = ScanFormat(value, L"rotate(%,%,%)", n);
        const MATRIX3X2 rotation = MATRIX3X2::CreateRotationMatrix(n[0] * 3.141592653589793 / 180);
        if (count == 1) return rotation;
        if (count == 3) {
            // Moves the pivot to the origin, turns, and moves it back. With "rotate(90,50,50)" the
            // point (50, 50) goes to (0, 0), stays there during the turn and returns to (50, 50).
            return MATRIX3X2::CreateTranslationMatrix(-n[1], -n[2]) * rotation *
                   MATRIX3X2::CreateTranslationMatrix(n[1], n[2]);
        }
        return matrix;
    }
    case L's': {
        // Skew and scale share their first letter, so skew has to be sorted out before the text is
        // read as a scale.
        if (value.starts_with(L"skew")) return ParseSkew(value);
        const int count = ScanFormat(value, L"scale(%,%)", n);
        if (count >= 1) {
            matrix.dirX.x = n[0];
            // A single factor applies to both axes: "scale(2)" doubles width and height.
            matrix.dirY.y = count >= 2 ? n[1] : n[0];
        }
        return matrix;
    }
    case L't': {
        const int count = ScanFormat(value, L"translate(%,%)", n);
        // A missing second number means no vertical shift: "translate(30)" gives (30, 0).
        if (count >= 1) matrix.orig = DOUBLE2(n[0], count >= 2 ? n[1] : 0.0);
        return matrix;
    }
    default:
        Report("unsupported transform attribute");
        return matrix;
    }
}

MATRIX3X2 SVGLoader::ParseSkew(const std::wstring& value) {
    MATRIX3X2 matrix = MATRIX3X2::CreateIdentityMatrix();
    double angle = 0;
    // The formats differ only in X and Y, so a skewY text fails at that letter, before angle is
    // written, and the second scan starts afresh. "skewX(45)" has slope 1 and takes (0, 10) to
    // (10, 10).
    const bool alongX = ScanFormat(value, L"skewX(%)", &angle) == 1;
    if (!alongX && ScanFormat(value, L"skewY(%)", &angle) != 1) {
        Report("unsupported transform attribute");
        return matrix;
    }
    // x' = x + tan(a) y along x; y' = y + tan(a) x along y.
    const double slope = std::tan(angle * 3.141592653589793 / 180);
    (alongX ? matrix.dirY.x : matrix.dirX.y) = slope;
    return matrix;
}

// The transform is parsed before the path, so a message about it appears first; it does not stop
// the path from being read.
bool SVGLoader::BuildGeometry(const std::wstring& transformText, const std::wstring& data,
                              std::shared_ptr<platform::Geometry>& result) {
    const MATRIX3X2 matrix = ParseTransform(transformText);
    std::shared_ptr<platform::PathGeometry> path;
    if (!ReadPathData(data, path)) return false;
    auto transformed = platform::CreateTransformedGeometry(path, matrix.ToMatrix3x2F());
    if (!transformed) {
        Report("CreateTransformedGeometry failed");
        return false;
    }
    result = std::move(transformed);
    return true;
}

bool SVGLoader::ReadPathData(const std::wstring& data, std::shared_ptr<platform::PathGeometry>& path) {
    path = platform::CreatePathGeometry();
    if (!path) {
        Report("Failed to create path geometry");
        return false;
    }
    const auto sink = path->Open();
    if (!sink) {
        path.reset();
        Report("Failed to open path geometry");
        return false;
    }
    ReadState state(data, *sink);
    // Kept between passes, because numbers without a new letter repeat the last command: "L10 10
    // 20 20" draws two lines.
    wchar_t command = 0;
    while (true) {
        state.SkipSpace();
        if (state.AtEnd()) break;
        const wchar_t c = data[state.pos];
        // Each pass must consume text or fail, or the loop would not end. A command letter is
        // consumed here and numbers by the command's reader. Z takes no numbers, so it cannot be
        // repeated implicitly, and other letters are refused at once.
        const bool explicitCommand = IsCommand(c);
        if (explicitCommand) {
            command = c;
            ++state.pos;
        } else if (command == 0 || command == L'Z' || command == L'z' || IsLetter(c)) {
            // Nothing to repeat, or a repetition that could not consume this character.
            Report(String(c) + " is not a supported SVG command");
            return false;
        }
        if (!ReadCommand(state, command, explicitCommand)) return false;
        state.previous = command;
    }
    // A figure still open at the end of the data is closed as if by Z.
    if (state.figureOpen) sink->EndFigure(platform::FigureEnd::Closed);
    sink->Close();
    return true;
}

bool SVGLoader::ReadCommand(ReadState& state, wchar_t command, bool explicitCommand) {
    // Both cases of a letter share a reader, which asks IsRelative whether its coordinates count
    // from the cursor.
    switch (command) {
    case L'M':
    case L'm':
        return ReadMove(state, command, explicitCommand);
    case L'L':
    case L'l':
        return ReadLine(state, command);
    case L'Z':
    case L'z':
        CloseFigure(state);
        return true;
    case L'H':
    case L'h':
    case L'V':
    case L'v':
        return ReadAxisLine(state, command);
    case L'C':
    case L'c':
    case L'S':
    case L's':
        return ReadCubic(state, command);
    case L'Q':
    case L'q':
    case L'T':
    case L't':
        return ReadQuadratic(state, command);
    case L'A':
    case L'a':
        return ReadArc(state, command);
    default:
        Report(String(command) + " is not a supported SVG command");
        return false;
    }
}

// Begins a figure, or draws a line when coordinates are repeated: "m10 10 5 0" starts at (10, 10)
// and draws to (15, 10), since the repetition keeps the relative command.
bool SVGLoader::ReadMove(ReadState& state, wchar_t command, bool explicitCommand) {
    // An explicit move-to starts a new subpath; the open one is filled as closed, as at the end.
    if (state.figureOpen && explicitCommand) {
        state.sink.EndFigure(platform::FigureEnd::Closed);
        state.figureOpen = false;
    }
    // Coordinates repeated after the first pair of an open figure are line-tos.
    if (state.figureOpen) return ReadLine(state, command);
    double x = 0, y = 0;
    if (!ReadNumber(state, true, x) || !ReadNumber(state, false, y)) return false;
    state.cursor = IsRelative(command) ? state.cursor + DOUBLE2(x, y) : DOUBLE2(x, y);
    state.startPoint = state.cursor;
    state.lastControl = state.cursor.ToPoint2F();
    state.sink.BeginFigure(state.cursor.ToPoint2F(), platform::FigureBegin::Filled);
    state.figureOpen = true;
    return true;
}

bool SVGLoader::ReadLine(ReadState& state, wchar_t command) {
    DOUBLE2 end;
    if (!ReadPoint(state, command, true, end)) return false;
    state.lastControl = end.ToPoint2F();
    state.sink.AddLine(end.ToPoint2F());
    return true;
}

// Returning the cursor to the start matters for a relative move that follows: after "M10 10 h5 z",
// "m1 1" begins at (11, 11).
void SVGLoader::CloseFigure(ReadState& state) {
    state.sink.EndFigure(platform::FigureEnd::Closed);
    state.cursor = state.startPoint;
    state.figureOpen = false;
}

bool SVGLoader::ReadAxisLine(ReadState& state, wchar_t command) {
    CheckFigure(state);
    double value = 0;
    state.SkipSpace();
    if (!state.AtEnd() && !ReadNumberPlain(state, value)) return false;
    const bool horizontal = command == L'H' || command == L'h';
    // A reference into the cursor, so that only one coordinate changes: from (5, 7), "h10" leads
    // to (15, 7) and then "V2" to (15, 2).
    double& axis = horizontal ? state.cursor.x : state.cursor.y;
    axis = IsRelative(command) ? axis + value : value;
    state.lastControl = state.cursor.ToPoint2F();
    state.sink.AddLine(state.cursor.ToPoint2F());
    return true;
}

bool SVGLoader::ReadCubic(ReadState& state, wchar_t command) {
    // Saved because reading the end point moves the cursor, while the reflection needs the point
    // where the curve starts.
    const DOUBLE2 before = state.cursor;
    const bool smooth = command == L'S' || command == L's';
    DOUBLE2 p1, p2, p3;
    if (!smooth && !ReadPoint(state, command, false, p1)) return false;
    // Only the end point updates the cursor, so all points of a relative curve count from its
    // start: from (10, 10), "c0 5 5 10 10 10" has the controls (10, 15) and (15, 20) and the end
    // (20, 20).
    if (!ReadPoint(state, command, false, p2) || !ReadPoint(state, command, true, p3)) return false;
    // The smooth form reflects the previous control point about the start.
    const platform::Point2F first = smooth ? Reflect(before, state.lastControl) : p1.ToPoint2F();
    // Must come after the reflection above, which still needs the control point of the preceding
    // command.
    state.lastControl = p2.ToPoint2F();
    state.sink.AddBezier({first, p2.ToPoint2F(), p3.ToPoint2F()});
    return true;
}

bool SVGLoader::ReadQuadratic(ReadState& state, wchar_t command) {
    const DOUBLE2 before = state.cursor;
    const bool smooth = command == L'T' || command == L't';
    DOUBLE2 p1, p2;
    if (!smooth && !ReadPoint(state, command, false, p1)) return false;
    if (!ReadPoint(state, command, true, p2)) return false;
    platform::Point2F control = p1.ToPoint2F();
    if (smooth) {
        // The smooth form reflects the previous quadratic control point, or none after another command.
        const bool afterQuadratic = std::wstring_view(L"QqTt").find(state.previous) != std::wstring_view::npos;
        // After a command that is not quadratic the start reflects onto itself, which makes the
        // curve a straight line.
        control = Reflect(before, afterQuadratic ? state.lastQuadraticControl : before.ToPoint2F());
    }
    state.lastControl = p2.ToPoint2F();
    // Stores the reflected point too, so a chain of T commands carries on: Q with control (5, 10)
    // ending at (10, 0) gives the next T the control (15, -10).
    state.lastQuadraticControl = control;
    state.sink.AddQuadraticBezier({control, p2.ToPoint2F()});
    return true;
}

bool SVGLoader::ReadArc(ReadState& state, wchar_t command) {
    double rx = 0, ry = 0, angle = 0;
    int large = 0, sweep = 0;
    DOUBLE2 end;
    // Evaluated left to right, in the order of the data. The flags have their own reader because
    // they may be written without separators: in "a5 5 0 0110 10" they are 0 and 1, and the end
    // point is (10, 10).
    if (!ReadNumber(state, true, rx) || !ReadNumber(state, true, ry) || !ReadNumber(state, true, angle) ||
        !ReadFlag(state, large) || !ReadFlag(state, sweep) || !ReadPoint(state, command, true, end)) {
        return false;
    }
    state.lastControl = end.ToPoint2F();
    state.sink.AddArc({end.ToPoint2F(),
                       {static_cast<float>(rx), static_cast<float>(ry)},
                       static_cast<float>(angle),
                       sweep != 0 ? platform::SweepDirection::Clockwise : platform::SweepDirection::CounterClockwise,
                       large != 0 ? platform::ArcSize::Large : platform::ArcSize::Small});
    return true;
}

bool SVGLoader::CheckFigure(const ReadState& state) {
    if (!state.figureOpen) Report("expected 'M' or 'm' command");
    return state.figureOpen;
}

bool SVGLoader::ReadPoint(ReadState& state, wchar_t command, bool update, DOUBLE2& point) {
    CheckFigure(state);
    double x = 0, y = 0;
    if (!ReadNumber(state, true, x) || !ReadNumber(state, false, y)) return false;
    point = IsRelative(command) ? state.cursor + DOUBLE2(x, y) : DOUBLE2(x, y);
    // Left out for control points, which must not shift the origin of the relative points after
    // them.
    if (update) state.cursor = point;
    return true;
}

// The caller must have skipped blanks and made sure that text remains, since the message reads the
// character at pos. The position moves only on success.
bool SVGLoader::ReadNumberPlain(ReadState& state, double& value) {
    const std::size_t length = NumberLength(std::wstring_view(state.data).substr(state.pos));
    if (length == 0) {
        Report(String("expected number, found ") + state.data[state.pos]);
        return false;
    }
    value = ToNumber(std::wstring_view(state.data).substr(state.pos, length));
    state.pos += length;
    return true;
}

// `required` says that another value has to follow this one. For "L10" the end after 10 brings up
// the separator message, y keeps the 0 its caller set, and the line goes to (10, 0).
bool SVGLoader::ReadNumber(ReadState& state, bool required, double& value) {
    state.SkipSpace();
    // Data that ends early yields 0 for the missing numbers.
    if (state.AtEnd()) return true;
    if (!ReadNumberPlain(state, value)) return false;
    SkipSeparator(state, required);
    return true;
}

bool SVGLoader::ReadFlag(ReadState& state, int& flag) {
    state.SkipSpace();
    if (state.AtEnd()) return true;
    const wchar_t c = state.data[state.pos];
    if (c != L'0' && c != L'1') {
        Report(String("expected arc flag 0 or 1, found ") + c);
        return false;
    }
    flag = c == L'1' ? 1 : 0;
    // Takes exactly one character, whatever follows it; reading a flag as a number would swallow
    // the digits packed behind it.
    ++state.pos;
    SkipSeparator(state, true);
    return true;
}

// Skips blanks and at most one comma. Having neither is accepted while text remains, so "10-5"
// reads as 10 and -5, but in "10,,20" the second comma makes the next number fail.
void SVGLoader::SkipSeparator(ReadState& state, bool required) {
    state.SkipSpace();
    if (!state.AtEnd() && state.data[state.pos] == L',') {
        ++state.pos;
        return;
    }
    if (state.AtEnd() && required) Report("expected comma or whitespace");
}
