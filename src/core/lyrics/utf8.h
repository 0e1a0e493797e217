#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Whether text reads best as UTF-8, weighing all of it: false only when most of its non-ASCII
// bytes belong to no well-formed UTF-8 sequence. A stray byte in a UTF-8 file (a Latin-1 "é")
// does not make the whole file another encoding.
bool readsAsUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when the bytes there
// begin none.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends code point `c` (at most U+10FFFF) in UTF-8.
void appendUtf8(std::string& out, char32_t c);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The bytes without a leading UTF-8 byte-order mark; a mark would otherwise hide the first line.
std::string_view withoutUtf8Bom(std::string_view bytes);

}  // namespace core
