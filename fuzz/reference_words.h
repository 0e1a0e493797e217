#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reference_tags.h"

// Enhanced LRC's word tags and the words a listener reads, written out on their own to check
// the program's reading against.

// "<" and ">" around what would be a whole time tag in "[" and "]": its width at the start of
// `text`, or 0.
inline std::size_t referenceWordTagWidth(std::string_view text) {
    if (text.empty() || text[0] != '<') return 0;
    // No tag is longer than "<999:59.999>": looking further would only cost time.
    const std::size_t close = text.substr(0, 12).find('>');
    if (close == std::string_view::npos) return 0;
    const std::string asLineTag = "[" + std::string(text.substr(1, close - 1)) + "]";
    return referenceTimeTagWidth(asLineTag) == asLineTag.size() ? close + 1 : 0;
}

inline bool referenceIsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Blanks, then "v", one or two digits and ":": its width, or 0.
inline std::size_t referenceVoiceWidth(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && referenceIsBlank(text[at])) ++at;
    if (at >= text.size() || text[at] != 'v') return 0;
    std::size_t digits = 0;
    while (at + 1 + digits < text.size() && digits < 2 && referenceIsDigit(text[at + 1 + digits]))
        ++digits;
    const std::size_t colon = at + 1 + digits;
    return digits > 0 && colon < text.size() && text[colon] == ':' ? colon + 1 : 0;
}

// The text without its voice and word tags: byte by byte, where a tag stood between blanks the
// blanks after it go; with word tags the result is trimmed, without them it keeps its blanks
// (but for those right after a voice).
inline std::string referencePlainLyric(std::string_view text) {
    const std::size_t voice = referenceVoiceWidth(text);
    std::string_view rest = text.substr(voice);
    if (voice > 0) {
        while (!rest.empty() && referenceIsBlank(rest.front())) rest.remove_prefix(1);
    }
    std::string out;
    bool anyTag = false;
    bool rightAfterTag = false;
    for (std::size_t at = 0; at < rest.size();) {
        if (const std::size_t width = referenceWordTagWidth(rest.substr(at))) {
            at += width;
            anyTag = true;
            rightAfterTag = true;
            continue;
        }
        const char c = rest[at++];
        if (rightAfterTag && referenceIsBlank(c) && (out.empty() || referenceIsBlank(out.back())))
            continue;
        rightAfterTag = false;
        out += c;
    }
    if (!anyTag) return std::string(rest);
    std::size_t first = 0;
    while (first < out.size() && referenceIsBlank(out[first])) ++first;
    std::size_t last = out.size();
    while (last > first && referenceIsBlank(out[last - 1])) --last;
    return out.substr(first, last - first);
}
