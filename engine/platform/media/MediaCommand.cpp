/*
 * Turns a line of command text into a MediaCommand in two stages. Tokenize splits the whole text
 * first, so a misplaced quote is reported before any verb is examined. The verb then picks a
 * parser that takes words from one TokenReader in a fixed order, with keywords matched exactly,
 * case included. Successful parses end in Finish, which rejects leftover words. Error codes are
 * passed up by testing for non-zero, so MEDIA_OK has to be zero.
 */
#include "engine/platform/media/MediaCommand.h"

#include <limits>
#include <vector>

#include "engine/platform/media/MediaErrors.h"

namespace platform {

namespace {

// The text is a view into the command, valid only as long as that text is. `quoted` is kept
// because the quotes themselves are dropped, and a quoted word must not pass for a keyword.
struct Token {
    std::wstring_view text;
    bool quoted;
};

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t'; }

// Splits at spaces. A quoted word runs to the next quote and must end there; a quote anywhere else in
// a word makes the command malformed, so no text can change which word a path ends in.
DWORD Tokenize(std::wstring_view text, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == L'"') {
            // For `"a b" x` the closing quote is at 4, so the token is the three characters from 1
            // and scanning resumes at 5. An empty pair of quotes still yields a token, with empty
            // text.
            const std::size_t close = text.find(L'"', i + 1);
            if (close == std::wstring_view::npos) return MCIERR_NO_CLOSING_QUOTE;
            if (close + 1 < text.size() && !IsSpace(text[close + 1])) return MCIERR_UNRECOGNIZED_KEYWORD;
            tokens.push_back({text.substr(i + 1, close - i - 1), true});
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSpace(text[end])) {
            if (text[end] == L'"') return MCIERR_UNRECOGNIZED_KEYWORD;
            ++end;
        }
        tokens.push_back({text.substr(i, end - i), false});
        i = end;
    }
    return MEDIA_OK;
}

// A cursor over the tokens, which it refers to and does not copy, so the vector must outlive it. A
// read that fails leaves the cursor in place; that is how a caller can try an optional keyword and
// go on with the same word.
class TokenReader {
public:
    explicit TokenReader(const std::vector<Token>& all) : tokens(all) {}

    bool AtEnd() const { return next == tokens.size(); }

    // The next word if it is a plain (unquoted) one.
    std::optional<std::wstring_view> Word() {
        if (AtEnd() || tokens[next].quoted) return std::nullopt;
        return tokens[next++].text;
    }

    // Takes quoted and plain words alike, as a path may be either.
    std::optional<Token> Any() {
        if (AtEnd()) return std::nullopt;
        return tokens[next++];
    }

    bool Keyword(std::wstring_view keyword) {
        if (AtEnd() || tokens[next].quoted || tokens[next].text != keyword) return false;
        ++next;
        return true;
    }

private:
    const std::vector<Token>& tokens;
    std::size_t next = 0;
};

// Reads decimal digits with an optional minus; a plus sign, a lone minus or a quoted-out empty
// text is refused. `out` is written only on success.
DWORD ParseInteger(std::wstring_view text, int& out) {
    bool negative = false;
    if (!text.empty() && text.front() == L'-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return MCIERR_BAD_INTEGER;
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return MCIERR_BAD_INTEGER;
        value = value * 10 + (c - L'0');
        // Checked at each digit, so a long row of digits stops well before `value` overflows. The
        // limit is one above the largest int because the sign is not applied yet: 2147483648
        // passes here, then is refused below when positive and accepted when negative.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return MCIERR_BAD_INTEGER;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return MCIERR_BAD_INTEGER;
    }
    out = static_cast<int>(value);
    return MEDIA_OK;
}

// An absent or quoted number counts as missing, while a plain word that is not a number gives the
// integer error.
DWORD ReadInteger(TokenReader& reader, int& out) {
    const auto word = reader.Word();
    if (!word) return MCIERR_MISSING_PARAMETER;
    return ParseInteger(*word, out);
}

DWORD ReadAlias(TokenReader& reader, MediaCommand& out) {
    const auto word = reader.Word();
    if (!word) return MCIERR_MISSING_PARAMETER;
    out.alias = *word;
    return MEDIA_OK;
}

DWORD Finish(const TokenReader& reader) { return reader.AtEnd() ? MEDIA_OK : MCIERR_UNRECOGNIZED_KEYWORD; }

DWORD ParseOpen(TokenReader& reader, MediaCommand& out) {
    // The path is taken before any keyword is looked for, so a file named like one is still a
    // path. One with spaces needs quotes, or its second word fails the `type` test.
    const auto path = reader.Any();
    if (!path) return MCIERR_MISSING_PARAMETER;
    out.path = path->text;
    if (!reader.Keyword(L"type")) return MCIERR_MISSING_PARAMETER;
    const auto type = reader.Word();
    if (!type) return MCIERR_MISSING_PARAMETER;
    if (*type == L"mpegvideo") {
        out.deviceType = MediaDeviceType::MpegVideo;
    } else if (*type == L"waveaudio") {
        out.deviceType = MediaDeviceType::WaveAudio;
    } else if (*type == L"sequencer") {
        out.deviceType = MediaDeviceType::Sequencer;
    } else {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    if (!reader.Keyword(L"alias")) return MCIERR_MISSING_PARAMETER;
    if (const DWORD error = ReadAlias(reader, out)) return error;
    return Finish(reader);
}

DWORD ParseSet(TokenReader& reader, MediaCommand& out) {
    if (const DWORD error = ReadAlias(reader, out)) return error;
    // A wrong word here is an unknown keyword, but a missing or different unit after `format` is
    // reported as a bad time format.
    if (!reader.Keyword(L"time") || !reader.Keyword(L"format")) return MCIERR_UNRECOGNIZED_KEYWORD;
    if (!reader.Keyword(L"milliseconds")) return MCIERR_BAD_TIME_FORMAT;
    return Finish(reader);
}

DWORD ParseStatus(TokenReader& reader, MediaCommand& out) {
    if (const DWORD error = ReadAlias(reader, out)) return error;
    if (!reader.Keyword(L"length")) return MCIERR_UNRECOGNIZED_KEYWORD;
    return Finish(reader);
}

DWORD ParsePlay(TokenReader& reader, MediaCommand& out) {
    if (const DWORD error = ReadAlias(reader, out)) return error;
    if (!reader.Keyword(L"from")) return MCIERR_MISSING_PARAMETER;
    if (const DWORD error = ReadInteger(reader, out.from)) return error;
    // Optional: without it `out.to` keeps its default. `play m from 0 to 500 notify` gives from 0,
    // to 500 and notify true.
    if (reader.Keyword(L"to")) {
        int to = 0;
        if (const DWORD error = ReadInteger(reader, to)) return error;
        out.to = to;
    }
    // Its absence is no error. Any other word here stays unread and makes Finish fail, as does a
    // `to` placed after `notify`.
    out.notify = reader.Keyword(L"notify");
    return Finish(reader);
}

DWORD ParseSetAudio(TokenReader& reader, MediaCommand& out) {
    if (const DWORD error = ReadAlias(reader, out)) return error;
    if (!reader.Keyword(L"volume") || !reader.Keyword(L"to")) return MCIERR_UNRECOGNIZED_KEYWORD;
    // Any int is accepted; the volume's range is not checked during parsing.
    if (const DWORD error = ReadInteger(reader, out.volume)) return error;
    return Finish(reader);
}

DWORD ParseAliasOnly(TokenReader& reader, MediaCommand& out) {
    if (const DWORD error = ReadAlias(reader, out)) return error;
    return Finish(reader);
}

} // namespace

// Use `out` only when MEDIA_OK comes back. Bad quoting or a missing verb leaves it untouched,
// while a later error leaves it reset and partly filled. Empty or blank text has no verb, so it is
// an unrecognized command.
DWORD MediaCommand::Parse(std::wstring_view text, MediaCommand& out) {
    std::vector<Token> tokens;
    if (const DWORD error = Tokenize(text, tokens)) return error;
    TokenReader reader(tokens);
    const auto verb = reader.Word();
    if (!verb) return MCIERR_UNRECOGNIZED_COMMAND;
    // Clears what an earlier parse left, so optional parts such as `to` cannot carry over.
    out = MediaCommand{};
    if (*verb == L"open") {
        out.verb = MediaVerb::Open;
        return ParseOpen(reader, out);
    }
    if (*verb == L"set") {
        out.verb = MediaVerb::SetTimeFormat;
        return ParseSet(reader, out);
    }
    if (*verb == L"status") {
        out.verb = MediaVerb::StatusLength;
        return ParseStatus(reader, out);
    }
    if (*verb == L"play") {
        out.verb = MediaVerb::Play;
        return ParsePlay(reader, out);
    }
    if (*verb == L"setaudio") {
        out.verb = MediaVerb::SetVolume;
        return ParseSetAudio(reader, out);
    }
    // The remaining verbs take only an alias, so they set the verb and share one parser.
    if (*verb == L"pause") {
        out.verb = MediaVerb::Pause;
    } else if (*verb == L"resume") {
        out.verb = MediaVerb::Resume;
    } else if (*verb == L"stop") {
        out.verb = MediaVerb::Stop;
    } else if (*verb == L"close") {
        out.verb = MediaVerb::Close;
    } else {
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    return ParseAliasOnly(reader, out);
}

} // namespace platform
