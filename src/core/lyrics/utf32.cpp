/*
 * Turns marked UTF-32 into UTF-8: the mark fixes the byte order, and each four-byte unit becomes
 * one character or the replacement.
 */
#include "core/lyrics/utf32.h"

#include <cstdint>

#include "core/lyrics/utf8.h"

namespace core {

std::optional<std::string> utf32FileAsUtf8(std::string_view bytes) {
    using namespace std::string_view_literals;
    bool bigEndian = false;
    // Without sv the literal would end at its first zero byte, leaving an empty prefix that
    // matches any input.
    if (bytes.starts_with("\x00\x00\xFE\xFF"sv)) {
        bigEndian = true;
    } else if (!bytes.starts_with("\xFF\xFE\x00\x00"sv)) {
        return std::nullopt;
    }
    bytes.remove_prefix(4);
    const std::size_t units = bytes.size() / 4;
    std::string out;
    out.reserve(bytes.size());  // never more: a character takes at most 4 bytes in UTF-8
    for (std::size_t u = 0; u < units; ++u) {
        char32_t unit = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // The most significant byte goes first, so little-endian units are walked from index 3
            // down to 0.
            const auto byte = static_cast<unsigned char>(bytes[4 * u + (bigEndian ? k : 3 - k)]);
            unit = unit << 8 | byte;
        }
        const bool isCharacter = unit <= 0x10FFFF && !(unit >= 0xD800 && unit <= 0xDFFF);
        appendUtf8(out, isCharacter ? unit : kReplacementCharacter);
    }
    if (bytes.size() % 4 != 0) appendUtf8(out, kReplacementCharacter);
    return out;
}

}  // namespace core
