/*
 * Turns marked UTF-16 into UTF-8: the mark picks the byte order, then 16-bit units are read in
 * turn, surrogate pairs joined and whatever makes no character replaced.
 */
#include "core/lyrics/utf16.h"

#include <cstdint>

#include "core/lyrics/utf8.h"

namespace core {

namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<std::string> utf16FileAsUtf8(std::string_view bytes) {
    bool bigEndian = false;
    if (bytes.starts_with("\xFE\xFF")) {
        bigEndian = true;
    } else if (!bytes.starts_with("\xFF\xFE")) {
        return std::nullopt;
    }
    bytes.remove_prefix(2);
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    const std::size_t units = bytes.size() / 2;
    std::string out;
    // A two-byte unit gives at most three bytes of UTF-8, and a four-byte surrogate pair gives
    // four.
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t u = 0; u < units; ++u) {
        const char32_t unit = unitAt(2 * u);
        if (isHighSurrogate(unit) && u + 1 < units && isLowSurrogate(unitAt(2 * (u + 1)))) {
            // The increment uses up the low half too, or the loop would next replace it as a lone
            // surrogate. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            const char32_t low = unitAt(2 * ++u);
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    if (bytes.size() % 2 != 0) appendUtf8(out, kReplacementCharacter);
    return out;
}

}  // namespace core
