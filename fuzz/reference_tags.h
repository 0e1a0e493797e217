#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The tag forms written out on their own, to check the program's reading against.

inline bool referenceIsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "[" 1-3 digits ":" 1-2 digits, then optionally "." or ":" and 1-3 digits, "]": its width at
// the start of `text`, or 0.
inline std::size_t referenceTimeTagWidth(std::string_view text) {
    std::size_t at = 0;
    const auto expect = [&](char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    };
    const auto digits = [&](std::size_t most) {
        std::size_t count = 0;
        while (at < text.size() && count < most && referenceIsDigit(text[at])) ++at, ++count;
        return count > 0;
    };
    if (!expect('[') || !digits(3) || !expect(':') || !digits(2)) return 0;
    if (at < text.size() && (text[at] == '.' || text[at] == ':')) {
        ++at;
        if (!digits(3)) return 0;
    }
    return expect(']') ? at : 0;
}

inline constexpr std::size_t kReferenceTenByteTag = 10;

// A time tag, or else ten bytes in brackets with more bytes behind them: its width, or 0.
inline std::size_t referenceTagWidth(std::string_view text) {
    if (const std::size_t width = referenceTimeTagWidth(text)) return width;
    const bool tenBytes = text.size() > kReferenceTenByteTag && text[0] == '[' &&
                          text[kReferenceTenByteTag - 1] == ']';
    return tenBytes ? kReferenceTenByteTag : 0;
}

// The milliseconds of a whole time tag: the fraction's 1, 2 or 3 digits are tenths, hundredths
// or milliseconds.
inline std::int32_t referenceTimeTagMs(std::string_view tag) {
    std::int32_t parts[3] = {0, 0, 0};
    int digitsOfPart[3] = {0, 0, 0};
    int part = 0;
    for (std::size_t i = 1; i + 1 < tag.size(); ++i) {
        if (referenceIsDigit(tag[i])) {
            parts[part] = parts[part] * 10 + (tag[i] - '0');
            ++digitsOfPart[part];
        } else {
            ++part;
        }
    }
    const int scale[4] = {0, 100, 10, 1};
    return parts[0] * 60000 + parts[1] * 1000 + parts[2] * scale[digitsOfPart[2]];
}
