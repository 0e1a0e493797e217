#include "core/timing/word_times.h"

#include <algorithm>

#include "core/lyrics/lrc_lines.h"
#include "core/timing/time_text.h"

namespace core {

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAllBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isBlank);
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

// "v" with one or two digits and ":" at the start of the text, blanks before it allowed: its
// width with those blanks, or 0.
std::size_t voicePrefixWidth(std::string_view text) {
    const std::size_t blanks = text.size() - withoutLeadingBlanks(text).size();
    const std::string_view voice = text.substr(blanks);
    if (voice.size() < 3 || voice[0] != 'v' || !isDigit(voice[1])) return 0;
    if (voice[2] == ':') return blanks + 3;
    return voice.size() >= 4 && isDigit(voice[2]) && voice[3] == ':' ? blanks + 4 : 0;
}

WordTag wordTagOf(std::string_view written) {
    return {timeTagMs(written), std::string(written)};
}

// Appends a piece that followed a tag: blanks on both sides of the tag are kept on one side.
void appendAcrossTag(std::string& out, std::string_view piece) {
    if (out.empty() || isBlank(out.back())) piece = withoutLeadingBlanks(piece);
    out += piece;
}

}  // namespace

WordTimedText parseWordTimes(std::string_view text) {
    WordTimedText parsed;
    const std::size_t voiceWidth = voicePrefixWidth(text);
    parsed.voice = std::string(text.substr(0, voiceWidth));
    text.remove_prefix(voiceWidth);

    // Every byte up to the next tag belongs to the piece before it: the lead, then each word.
    std::string* piece = &parsed.lead;
    std::size_t pieceStart = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const std::size_t width = wordTagWidth(text.substr(at));
        if (width == 0) {
            ++at;
            continue;
        }
        piece->assign(text.substr(pieceStart, at - pieceStart));
        TimedWord& word = parsed.words.emplace_back();
        word.start = wordTagOf(text.substr(at, width));
        piece = &word.text;
        at += width;
        pieceStart = at;
    }
    piece->assign(text.substr(pieceStart));

    if (parsed.words.size() >= 2 && isAllBlank(parsed.words.back().text)) {
        parsed.end = std::move(parsed.words.back().start);
        parsed.trail = std::move(parsed.words.back().text);
        parsed.words.pop_back();
    }
    return parsed;
}

std::string formatWordTimes(const WordTimedText& text) {
    std::string out = text.voice;
    out += text.lead;
    for (const TimedWord& word : text.words) {
        out += word.start.written;
        out += word.text;
    }
    if (text.end) {
        out += text.end->written;
        out += text.trail;
    }
    return out;
}

std::string plainLyricText(const WordTimedText& text, std::vector<PlainWordSpan>& spans) {
    spans.clear();
    const std::string_view lead =
        text.voice.empty() ? std::string_view(text.lead) : withoutLeadingBlanks(text.lead);
    if (!text.hasWordTimes()) return std::string(lead);
    std::string out(withoutLeadingBlanks(lead));
    for (const TimedWord& word : text.words) {
        const std::size_t before = out.size();
        appendAcrossTag(out, word.text);
        const std::string_view piece = std::string_view(out).substr(before);
        const std::size_t blanksBefore = piece.size() - withoutLeadingBlanks(piece).size();
        std::size_t visible = piece.size();
        while (visible > blanksBefore && isBlank(piece[visible - 1])) --visible;
        spans.push_back({before + blanksBefore, before + visible});
    }
    while (!out.empty() && isBlank(out.back())) out.pop_back();
    // The trimmed end of the text never cuts a word's visible bytes.
    for (PlainWordSpan& span : spans) {
        span.begin = std::min(span.begin, out.size());
        span.end = std::min(span.end, out.size());
    }
    return out;
}

std::string plainLyricText(const WordTimedText& text) {
    std::vector<PlainWordSpan> spans;
    return plainLyricText(text, spans);
}

std::string plainLyricText(std::string_view text) {
    // Most lines have neither tags nor a voice: they are what they read.
    if (text.find('<') == std::string_view::npos && voicePrefixWidth(text) == 0) {
        return std::string(text);
    }
    return plainLyricText(parseWordTimes(text));
}

std::optional<std::string_view> backgroundLineWords(std::string_view line) {
    constexpr std::string_view kOpen = "[bg:";
    line = trimLine(line);
    if (line.size() <= kOpen.size() || line.substr(0, kOpen.size()) != kOpen ||
        line.back() != ']') {
        return std::nullopt;
    }
    return line.substr(kOpen.size(), line.size() - kOpen.size() - 1);
}

}  // namespace core
