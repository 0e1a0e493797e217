#pragma once

#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The bytes without a leading UTF-8 byte-order mark; a mark would otherwise hide the first line.
std::string_view withoutUtf8Bom(std::string_view bytes);
