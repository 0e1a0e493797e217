#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// A file that begins with a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) as
// UTF-8 without the mark, so the line rules and the document work on it as on any UTF-8 file.
// Nullopt when the bytes begin with no such mark. A code unit that makes no character (a lone
// surrogate, an odd last byte) becomes U+FFFD.
std::optional<std::string> utf16FileAsUtf8(std::string_view bytes);

}  // namespace core
